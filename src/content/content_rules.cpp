// SPDX-License-Identifier: MIT
// The key paths of every content document with the kind and range the game can use. A range is what
// the game takes without breaking: finite, within the world (a kilometre either way) or the canvas, a
// count the game can build and loop over at once, a list that is not empty where the game picks from it.
#include "content/content_rules.h"

#include <cmath>
#include <set>

#include "content/content_doc.h"
#include "content/menu_actions.h"
#include "content/platform_table.h"
#include "content/shop_catalog.h"

namespace content::rules {

namespace {

// Builds the rule table and the cross-checks that the content check runs. Small factory functions
// turn a path and its limits into one Rule, with named ones for ranges that recur, and one
// function per document lists its rules. Paths may hold brace groups, '*' for the entries of a
// list and '?' for the keys of an object. Rules test one value at a time; what ties keys or
// documents together sits in the later functions, which count on the rules having passed. Table
// and SetChecks hand both out, each built once on first use.
constexpr double kWorld = 1000;     // metres either side of the origin
constexpr double kLength = 1000;    // metres, a size
constexpr double kUi = 10000;       // canvas units either way
constexpr double kOrder = 10000;    // draw orders either way
constexpr double kFont = 400;       // points
constexpr double kInt = 2147483647; // what an int holds
constexpr double kTiny = 0.01;      // the smallest size a body or sprite is given

// What lo and hi mean depends on the kind: the range of a number, the range of each component of a
// vector or rect, or the least and most entries of a list, a list of texts or captions. CheckValue
// does not read them for BOOL, STRING, COLOR and OBJECT, so those keep the zeros.
Rule Of(std::string p, Kind kind, double lo = 0, double hi = 0) {
    Rule r;
    r.path = std::move(p);
    r.kind = kind;
    r.lo = lo;
    r.hi = hi;
    return r;
}
Rule N(std::string p, double lo, double hi) { return Of(std::move(p), Kind::NUMBER, lo, hi); }
Rule I(std::string p, double lo, double hi) { return Of(std::move(p), Kind::INT, lo, hi); }
Rule B(std::string p) { return Of(std::move(p), Kind::BOOL); }
Rule S(std::string p) { return Of(std::move(p), Kind::STRING); }
// Words are parted by '|' and matched whole, so "left|center|right" takes center but neither
// Center nor cent.
Rule W(std::string p, std::string words) {
    Rule r = Of(std::move(p), Kind::STRING);
    r.words = std::move(words);
    return r;
}
Rule V2(std::string p, double lo, double hi) { return Of(std::move(p), Kind::VEC2, lo, hi); }
Rule V3(std::string p, double lo, double hi) { return Of(std::move(p), Kind::VEC3, lo, hi); }
Rule R4(std::string p, double lo, double hi) { return Of(std::move(p), Kind::RECT, lo, hi); }
Rule C(std::string p) { return Of(std::move(p), Kind::COLOR); }
// The limits count entries and both ends are allowed, so least equal to most fixes the length.
Rule L(std::string p, double least, double most) { return Of(std::move(p), Kind::LIST, least, most); }
Rule Texts(std::string p, double least, double most) { return Of(std::move(p), Kind::STRINGS, least, most); }
// Says only that an object is there. Its use is to cover the container's own path, which IsChecked
// would otherwise not match when a builder looks up the whole object.
Rule Object(std::string p) { return Of(std::move(p), Kind::OBJECT); }
Rule Captions(std::string p, double least, double most) { return Of(std::move(p), Kind::CAPTIONS, least, most); }
// Wraps a finished rule: an absent key passes, while one that is present still meets the rule's
// kind and range.
Rule Opt(Rule r) {
    r.optional = true;
    return r;
}

// Shorthands for what recurs.
Rule Font(std::string p) { return I(std::move(p), 1, kFont); }
/// A text's optional halo: `p`.outline.{color,width}.
std::vector<Rule> Halos(const std::string& p) {
    return {Opt(C(p + ".outline.color")), Opt(N(p + ".outline.width", 0, 16))};
}
Rule Order(std::string p) { return I(std::move(p), -kOrder, kOrder); }
Rule Anchor(std::string p) { return V2(std::move(p), 0, 1); }
Rule Pos(std::string p) { return V2(std::move(p), -kUi, kUi); }
Rule Size(std::string p) { return V2(std::move(p), 0, kUi); }
Rule Place(std::string p) { return V3(std::move(p), -kWorld, kWorld); }
// Both sides start at kTiny, so a zero or negative extent never gets through.
Rule Extent(std::string p) { return V2(std::move(p), kTiny, kLength); }
Rule Mass(std::string p) { return N(std::move(p), 0.001, 10000); }
Rule Friction(std::string p) { return N(std::move(p), 0, 100); }
Rule Bounce(std::string p) { return N(std::move(p), 0, 1); }
Rule Drag(std::string p) { return N(std::move(p), 0, 1000); }
Rule Seconds(std::string p) { return N(std::move(p), 0, 3600); }
Rule Share(std::string p) { return N(std::move(p), 0, 1); }

// These groups are pasted into longer paths and opened out by Expand, so one rule such as
// texts.{...}.font stands for six. A name added here becomes required in the hud document at once,
// for every rule not marked optional.
const std::string kHudTexts = "{text_level,text_score,text_tries,text_hit,text_modes,text_miss}";
const std::string kHudBanners = "{banner_miss,banner_success,banner_headshot,tutorial,notice_earned,"
                                "notice_no_internet,notice_ready_unlock,prompt_watch_video,target_marker}";
const std::string kOverlays = "{HomeScene,PauseScene,ResultsScene}";
const std::string kRewards = "{watchVideo,rateUs,likeUs,moreGames,followUs,freeCoin,shop,share,leaderboard,changeMode}";
const char* kEases = "LINEAR|IN_OUT_QUAD|IN_OUT_CUBIC|IN_OUT_QUART|IN_OUT_ELASTIC|OUT_BACK";

// Each '*' rule runs once per entry: three cups have width, wallHeight and thickness checked at
// cups.0 to cups.2. At least one cup is required, and CupsOfLevels leans on that when it prints
// the highest cup number. The orders are one rule with eleven names in its group, so a new layer
// needs its name added there.
DocumentRules Playfield() {
    return {"playfield",
            {Place("camera.position"), C("camera.background"),
             Extent("sky.halfSize"), S("sky.sprite"),
             Place("ground.center"), Extent("ground.size"), Friction("ground.friction"),
             N("ground.stripDepth", 0, kLength), N("ground.earthDepth", 0, kLength),
             // A tile of at least half a metre over a ground of at most a kilometre: a few thousand tiles.
             N("ground.tile", 0.5, 100), N("ground.tileOverlap", 0, 1), Opt(N("ground.sceneryMargin", 0, kLength)), S("ground.sprite"), S("ground.earthSprite"),
             Place("kicker.body.position"), S("kicker.body.sprite"), Opt(N("kicker.body.scale", kTiny, 100)),
             Place("kicker.hip"), Place("kicker.leg.offset"), S("kicker.leg.sprite"),
             Opt(N("kicker.leg.scale", kTiny, 100)), Place("kicker.canSpawn"),
             L("decor", 0, 256), S("decor.*.sprite"), R4("decor.*.rect", -kWorld, kWorld),
             Opt(B("decor.*.onCamera")), Opt(Order("decor.*.order")),
             S("can.sprite"), Mass("can.mass"), Drag("can.drag"), Drag("can.angularDrag"), Extent("can.size"),
             Friction("can.friction"), Bounce("can.bounciness"), Texts("can.impactClips", 1, 64),
             L("cups", 1, 16), N("cups.*.width", 0.1, kLength), N("cups.*.wallHeight", 0.1, kLength),
             N("cups.*.thickness", kTiny, kLength), Opt(S("cups.*.name")), Opt(S("cups.*.sprite")),
             Share("targetZone.centre"), Share("targetZone.fill"), N("targetZone.inset", 0, kLength),
             V2("rimZone.size", 0, kLength),
             N("pole.flag.mastHeight", 0, kLength), N("pole.flag.mastHalfWidth", 0, kLength),
             N("pole.flag.drop", -kLength, kLength), S("pole.flag.mastSprite"), S("pole.flag.sprite"),
             Place("pole.rootPosition"), Extent("pole.post.size"), S("pole.post.sprite"),
             Place("dieStrip.offset"), Extent("dieStrip.size"), N("dieStrip.spikeOverhang", 0, kLength),
             S("dieStrip.sprite"),
             L("failZones", 0, 64), Place("failZones.*.center"), V3("failZones.*.size", kTiny, kLength),
             Opt(S("failZones.*.name")),
             Order("orders.{sky,decor,post,earth,grass,spikes,flag,cup,kicker,leg,can}"),
             I("particles.burstCount", 0, 1000), Seconds("particles.lifetime")}};
}

// The third number of a pole position picks a cup and is held to the playfield's cups by
// CupsOfLevels; here it only has to lie within the world. A camera band meets two rules: Place
// takes each number from -1000 to 1000, then cameraBands.*.0 tests the first again. So a first
// band of [0, 2] passes Place and fails at cameraBands.0.0, because 0 is below 0.1. Holes may be
// an empty list, while poles and bands may not.
DocumentRules Levels() {
    return {"levels",
            {L("polePositions", 1, 100000), Place("polePositions.*"), L("holePositions", 0, 100000),
             Place("holePositions.*"), L("cameraBands", 1, 1000), Place("cameraBands.*"),
             // A band's first number is the camera's size.
             N("cameraBands.*.0", 0.1, kLength)}};
}

DocumentRules Modes() {
    return {"modes",
            {L("modes", 1, 32), S("modes.*.name"), S("modes.*.saveName"), Opt(S("modes.*.leaderboardIOS")),
             Opt(S("modes.*.leaderboardAndroid"))}};
}

// The limit on timeMinutes is 366 * 24 * 60 = 527040, the minutes of a leap year, which an int
// holds with room to spare.
DocumentRules Settings() {
    return {"settings",
            {S("links.{rateUs,followUs,likeUs,moreGames}"), S("hashtag"), I("notifications.id", 0, kInt),
             S("notifications.{instantMessage,message}"), I("notifications.timeMinutes", 0, 366 * 24 * 60),
             I("updateNumber", 0, kInt), S("probe.{address,marker}")}};
}

// Every upTo is optional here because the last message of a list must not have one. Which entry
// may lack it, and that the numbers rise, is settled by ScoreMessages once these rules have shown
// that each upTo present is a whole number. Every list here needs at least one entry.
DocumentRules TextsDoc() {
    return {"texts",
            {C("colors.{textCorrect,textMiss,textSuccess}"), L("scoreMessages", 1, 100),
             S("scoreMessages.*.text"), Opt(I("scoreMessages.*.upTo", 0, kInt)),
             Texts("missMessages.byDraw", 1, 100), S("missMessages.otherwise"),
             // The bottle's own words.
             L("styles.bottle.scoreMessages", 1, 100), S("styles.bottle.scoreMessages.*.text"),
             Opt(I("styles.bottle.scoreMessages.*.upTo", 0, kInt)), Texts("styles.bottle.missMessages.byDraw", 1, 100),
             S("styles.bottle.missMessages.otherwise"), Opt(S("styles.bottle.gaugeLabel")),
             // The runner's.
             S("styles.runner.{levelCaption,levelUp}"), Texts("styles.runner.{hitMessages,missMessages}", 1, 100)}};
}

DocumentRules Hud() {
    const std::string t = "texts." + kHudTexts, b = "banners." + kHudBanners, o = "overlays." + kOverlays;
    // A group's words may hold dots: {textOutline,modeButton.outline}.color gives
    // textOutline.color and modeButton.outline.color. The reference resolution starts at 1, so
    // neither side can be zero. An overlay's buttons are captions under free keys, none to eight
    // of them, and each must be a text.
    return {"hud",
            {V2("referenceResolution", 1, kUi), C("textColor"), C("dimColor"),
             Opt(C("{textOutline,modeButton.outline}.color")), Opt(N("{textOutline,modeButton.outline}.width", 0, 16)),
             Anchor(t + ".anchor"), Pos(t + ".pos"), Size(t + ".size"), Font(t + ".font"), S(t + ".text"),
             Opt(W(t + ".align", "left|center|right")), Opt(C(t + ".outline.color")), Opt(N(t + ".outline.width", 0, 16)),
             Opt(Font(t + ".minFont")),
             Pos(b + ".pos"), Size(b + ".size"), Font(b + ".font"), C(b + ".color"), S(b + ".text"),
             Opt(S(b + ".image")), Opt(C(b + ".outline.color")), Opt(N(b + ".outline.width", 0, 16)),
             Anchor("modeButton.anchor"), Pos("modeButton.pos"), Size("modeButton.size"), S("modeButton.image"),
             S("modeButton.text"), Font("modeButton.font"),
             Anchor("coin.anchor"), Pos("coin.pos"), Size("coin.size"), S("coin.image"),
             S(o + ".title"), Captions(o + ".buttons", 0, 8),
             Order("canvasOrder.{HUD,HomeScene,PauseScene,ResultsScene}"),
             Anchor("overlayLayout.titleAnchor"), Size("overlayLayout.titleSize"), Font("overlayLayout.titleFont"),
             Size("overlayLayout.buttonSize"), Font("overlayLayout.buttonFont"),
             N("overlayLayout.buttonStep", -kUi, kUi)}};
}

DocumentRules Continue() {
    return {"continue", {N("offerDelay", 0, 60), I("fromLevel", 0, 1000000)}};
}

// Column names are free, so '?' stands for each key of 'columns'. The two Object rules cover the
// containers themselves: IsChecked finds a path such as columns.left through columns.?, which the
// rules for anchor, start and step would not match. That a button's column exists is left to
// MenuButtons.
DocumentRules Menu() {
    return {"menu",
            {Order("sortingOrder"), S("face"), Size("buttonSize"), Size("iconSize"),
             Object("columns"), Object("columns.?"), Anchor("columns.?.anchor"), Pos("columns.?.start"), Pos("columns.?.step"),
             Anchor("topBar.anchor"), Pos("topBar.pos"), Size("topBar.size"), S("topBar.image"),
             L("buttons", 0, 32), S("buttons.*.{name,column,icon}"), Opt(S("buttons.*.iconOff")),
             L("styleButtons", 0, 32), S("styleButtons.*.{name,column,icon}"), Opt(S("styleButtons.*.iconOff"))}};
}

// The number of goods is fixed at 20 characters and 10 balls, since least and most are equal: a
// 21st character is refused until the limit is changed here. Prices run from 1 to 1e9, which stays
// within an int, and must be written out in the document, as 1e3 parses as a float and is no whole
// number.
DocumentRules Shop() {
    const std::string p = "panel.", c = "panel.characterCell.", b = "panel.ballCell.";
    return {"shop",
            {L("characters", 20, 20), S("characters.*.{name,sprite,shade}"), L("balls", 10, 10),
             S("balls.*.{name,sprite}"), L("characterPrices", 1, 1000), I("characterPrices.*", 1, 1e9),
             I("ballPrice", 1, 1e9), I("maxCoins", 1, kInt),
             Order(p + "sortingOrder"), R4(p + "margins", -kUi, kUi), S(p + "image"), C(p + "textColor"),
             C(p + "boughtColor"), S(p + "{buyFace,useFace}"),
             N(p + "title.{top,height}", -kUi, kUi), S(p + "title.text"), Font(p + "title.font"),
             N(p + "coins.{top,iconSize,width,height}", -kUi, kUi), Font(p + "coins.font"), C(p + "coins.color"),
             S(p + "coins.icon"),
             N(p + "list.{top,bottom}", -kUi, kUi), I(p + "list.padding", 0, kUi), N(p + "list.spacing", 0, kUi),
             N(p + "section.height", 0, kUi), Font(p + "section.font"), C(p + "section.color"),
             S(p + "section.{characters,balls}"),
             Size(c + "size"), Size(c + "spacing"), I(c + "columns", 1, 20), R4(c + "{picture,name,price}", -kUi, kUi),
             Font(c + "{nameFont,priceFont}"), R4(c + "inUse.rect", -kUi, kUi), S(c + "inUse.{image,text}"),
             Font(c + "inUse.font"), C(c + "inUse.color"),
             Size(b + "size"), Size(b + "spacing"), I(b + "columns", 1, 20), R4(b + "{picture,name,price}", -kUi, kUi),
             Font(b + "{nameFont,priceFont}"),
             N(p + "unlockNow.top", -kUi, kUi), Size(p + "unlockNow.size"), S(p + "unlockNow.{image,text}"),
             Font(p + "unlockNow.font"), C(p + "unlockNow.color"),
             S(p + "back.{name,image,text}"), N(p + "back.bottom", -kUi, kUi), Size(p + "back.size"),
             Font(p + "back.font"), Opt(C(p + "priceColor")), Opt(Font(p + "coins.minFont")),
             Opt(C(p + "{back,unlockNow,characterCell.inUse}.outline.color")),
             Opt(N(p + "{back,unlockNow,characterCell.inUse}.outline.width", 0, 16))}};
}

DocumentRules Rewards() {
    const std::string d = "descriptors." + kRewards;
    // The words reach down to nested nodes, so {...}.size asks for button.size and
    // button.icon.size alike, fifteen paths in all. sponsor.can is not among them: it has from and
    // to in place of one pos, and its own rules below.
    const std::string node = "{button,button.icon,button.caption,button.subCaption,payout,payout.coin,payout.text,"
                             "sponsor.card,sponsor.stage,sponsor.kicker,sponsor.cup,sponsor.title,sponsor.tagline,"
                             "sponsor.countdown,sponsor.close}";
    const std::string text = "{button.caption,button.subCaption,payout.text,sponsor.title,sponsor.tagline,"
                             "sponsor.countdown}";
    std::vector<Rule> rules = {
        S(d + ".{caption,icon}"), C(d + ".{base,highlight}"), I(d + ".coins", 0, 1000000),
        // Past a day is a typing slip, and far beyond it the re-arm sums could overflow.
        I(d + ".{initial,recurring}", 0, 24 * 60 * 60),
        Opt(Anchor(node + ".anchor")), Size(node + ".size"), Pos(node + ".pos"), Font(text + ".font"),
        C(text + ".color"),
        S("{button,payout,payout.coin,sponsor.card,sponsor.stage,sponsor.kicker,sponsor.cup,sponsor.can,"
          "sponsor.close}.sprite"),
        N("sponsor.clipSeconds", 0.1, 60), C("sponsor.dimColor"), Size("sponsor.can.size"),
        Pos("sponsor.can.{from,to}"), N("sponsor.can.arc", -kUi, kUi), N("sponsor.can.hopSeconds", 0.01, 60),
        S("sponsor.{title,tagline}.text"), S("sponsor.countdown.format")};
    // The group in `text` passes through Halos untouched, so the two rules it returns open out to
    // twelve optional paths, a colour and a width for each of six texts.
    for (Rule& r : Halos(text))
        rules.push_back(std::move(r));
    // Each descriptor is of its own kind.
    for (const char* kind : {"watchVideo:WATCHVIDEO", "rateUs:RATEUS", "likeUs:LIKEUS", "moreGames:MOREGAMES",
                             "followUs:FOLLOWUS", "freeCoin:FREECOIN", "shop:SHOP", "share:SHARE",
                             "leaderboard:LEADERBOARD", "changeMode:CHANGEMODE"}) {
        // Each entry is split at its colon: "rateUs:RATEUS" has it at 6, giving the rule that
        // descriptors.rateUs.type must be RATEUS. A word list of one word allows just that value.
        const std::string pair = kind;
        const size_t colon = pair.find(':');
        // Going in at the front, the type rules are checked before the others, so a descriptor of
        // the wrong kind is reported as that and not by another of its fields. Each insertion
        // lands before the last, so changeMode is tested first.
        rules.insert(rules.begin(), W("descriptors." + pair.substr(0, colon) + ".type", pair.substr(colon + 1)));
    }
    return {"rewards", rules};
}

DocumentRules Services() {
    const std::string pl = "privacy.layout.", sl = "screens.layout.", a = "screens.layout.achievement.";
    const std::string privacyBoxes = pl + "{panel,title,body,accept,tick,acceptLabel,ok,policy}";
    // The full prefix is repeated in every word because groups cannot nest and the achievement's
    // own boxes lie one level deeper. A rule on it opens out to fourteen paths, such as
    // screens.layout.panel.size and screens.layout.achievement.badge.size.
    const std::string screenBoxes = "{" + sl + "panel," + sl + "title," + sl + "close," + sl + "best," + sl +
                                    "recent," + sl + "post," + sl + "empty," + sl + "achievement," + a + "badge," +
                                    a + "name," + a + "state," + a + "date," + a + "description," + a + "bar}";
    // notifications.color is four whole numbers from 0 to 255, so it has a LIST rule for the
    // length and an INT rule for its entries in place of C, whose lists run from 0 to 1. One
    // achievement is enough to pass here; Achievements then looks for the keys the game unlocks.
    return {"services",
            {L("achievements", 1, 64), S("achievements.*.{key,id,name,description}"),
             S("share.{chooserText,mimeType,permission}"), S("notifications.{title,smallIcon,bigIcon}"),
             L("notifications.color", 4, 4), I("notifications.color.*", 0, 255),
             S("privacy.{policyUrl,title,body,acceptText,okText,policyText,boxSprite,tickSprite}"),
             N("privacy.fadeSpeed", 0.01, 1000),
             C("privacy.{textColor,darkTextColor,dimColor,panelColor,boxColor,tickColor,okColor,policyColor}"),
             Anchor(privacyBoxes + ".anchor"), Pos(privacyBoxes + ".pos"), Size(privacyBoxes + ".size"),
             Opt(Anchor(privacyBoxes + ".pivot")), Font(pl + "{title,body,acceptLabel,ok,policy}.font"),
             C("screens.{dimColor,panelColor,textColor,closeColor,lockedColor,unlockedColor,rowColor,barBackColor,"
               "barColor}"),
             S("screens.{closeText,leaderboardTitle,achievementsTitle,bestLabel,recentLabel,noScores,lockedText,"
               "unlockedText,modeSuffix}"),
             I("screens.recentShown", 0, 100),
             Anchor(screenBoxes + ".anchor"), Pos(screenBoxes + ".pos"), Size(screenBoxes + ".size"),
             Opt(Anchor(screenBoxes + ".pivot")),
             Font(sl + "{title,close,best,recent,post,empty}.font"), Font(a + "{name,state,date,description}.font"),
             N(sl + "{post,achievement}.step", -kUi, kUi),
             Opt(S("{" + sl + "close," + pl + "ok," + pl + "policy}.face")),
             Opt(C("{" + sl + "close," + pl + "ok," + pl + "policy}.outline.color")),
             Opt(N("{" + sl + "close," + pl + "ok," + pl + "policy}.outline.width", 0, 16)),
             Opt(Font("{" + sl + "title," + sl + "post," + a + "name," + a + "state," + a + "date}.minFont"))}};
}

// The lower limits part what may shrink to nothing from what may not: the top bar's height and the
// close button's size may be 0, but background.tile starts at 1. The store timeout stops at 600000
// milliseconds, ten minutes. tagStyles may be empty, but a style that is listed needs a text and
// both colours.
DocumentRules Promo() {
    return {"promo",
            {Order("sortingOrder"), S("storeAddress"), S("diagnosticPrefix"), I("storeTimeoutMs", 0, 600000),
             N("slide.distance", 0, kUi), N("slide.{seconds,inputGuard}", 0, 60), S("sounds.{open,close}"),
             C("blockerColor"), S("background.texture"), N("background.tile", 1, kUi),
             Pos("background.speed"),
             N("topBar.height", 0, kUi), C("topBar.color"), S("topBar.title.text"), Font("topBar.title.font"),
             C("topBar.title.color"), Font("topBar.counter.{font,captionFont}"), C("topBar.counter.color"),
             N("topBar.counter.width", 0, kUi), S("topBar.counter.caption"), S("topBar.close.sprite"),
             N("topBar.close.size", 0, kUi), N("topBar.close.margin", -kUi, kUi),
             I("list.padding", 0, kUi), N("list.spacing", 0, kUi), Size("list.gridSpacing"),
             N("list.{featuredOffset,gridElementHeight}", -kUi, kUi), S("list.featuredCaption.text"),
             Font("list.featuredCaption.font"), C("list.featuredCaption.color"),
             S("button.badge.{sprite,text}"), Size("button.badge.size"), Pos("button.badge.margin"),
             Font("button.badge.font"), C("button.badge.{color,textColor}"),
             L("tagStyles", 0, 64), S("tagStyles.*.text"), C("tagStyles.*.{color,textColor}")}};
}

DocumentRules Splash() {
    return {"splash",
            {C("background"), S("title.text"), Font("title.font"), C("title.color"), Pos("title.pos"),
             S("can.sprite"), Pos("can.pos"), Size("can.size"), S("hint.text"), Font("hint.font"),
             Pos("hint.pos")}};
}

// All the animator keys but object and type are optional, since which ones are needed depends on
// the type. A value that is present is tested whatever the type, so a blink with a bad offset
// still fails. A new type needs its word here and its required keys in Animators.
DocumentRules UiMotion() {
    // What each kind of animator needs is checked with the kinds (below); here, what each key may hold.
    return {"ui_motion",
            {L("animators", 0, 64), S("animators.*.object"), W("animators.*.type", "blink|heartbeat|hop|breathe"),
             Opt(N("animators.*.duration", 0.01, 60)), Opt(Share("animators.*.alpha")),
             Opt(N("animators.*.scaleUp", kTiny, 100)), Opt(N("animators.*.seconds", 0.01, 60)),
             Opt(N("animators.*.rest", 0, 60)), Opt(V3("animators.*.offset", -kUi, kUi)),
             Opt(W("animators.*.ease", kEases)), Opt(V2("animators.*.frequency", 0, 100)),
             Opt(V2("animators.*.swing", 0, 10)), Opt(B("animators.*.onlyPositive"))}};
}

// Every number is held to its own range only; orders and reaches across keys are left to
// PlatformTable::Read, which Readers runs on this document afterwards. The throw angle runs from 1
// to 89, so neither 0 nor 90 gets in. A platform's width may be 0, while a template's starts at
// 0.2. isGrounded is a whole number here, so a JSON true or false in it fails.
DocumentRules Bottle() {
    return {"bottle",
            {S("mode.{name,saveName}"), Opt(S("mode.{leaderboardIOS,leaderboardAndroid}")),
             N("camera.z", -kWorld, kWorld), C("camera.background"), N("camera.ortho", 0.1, kLength),
             N("camera.lift", -kLength, kLength), N("camera.margin", 0, kLength),
             Extent("sky.halfSize"), S("sky.sprite"),
             N("water.y", -kWorld, kWorld), Extent("water.size"), N("water.tile", 0.5, 100),
             S("water.{sprite,deep.sprite}"), N("water.deep.depth", 0, kLength),
             Extent("bottle.size"), S("bottle.sprite"), Mass("bottle.mass"), Drag("bottle.drag"),
             Friction("bottle.friction"), Bounce("bottle.bounciness"), I("bottle.isGrounded", 0, 100),
             Extent("bottle.{base,cap}.size"), V2("bottle.{base,cap}.offset", -kLength, kLength),
             N("bottle.gravity", 0.01, 1000),
             N("throw.holdFull", 0.01, 60), N("throw.{minRange,maxRange}", 0, kLength), N("throw.angle", 1, 89),
             N("throw.turns", 0, 100), N("throw.timeout", 0.1, 3600),
             N("platform.{gap,pillarWidth,pillarDepth}", 0, kLength), N("platform.thickness", kTiny, kLength),
             N("platform.label.size", 0.001, kLength), S("platform.{slabSprite,pillarSprite}"),
             C("platform.label.color"),
             L("templates", 1, 64), S("templates.*.name"), N("templates.*.width", 0.2, kLength),
             Opt(W("templates.*.isMoving", "STATIC|MOVELEFTRIGHT|MOVEUPDOWN")), Opt(B("templates.*.isHeightLock")),
             Opt(N("templates.*.defaultHeight", -kWorld, kWorld)),
             N("reach.{minWidth,maxWidth,maxRise,maxDrop}", 0, kLength),
             L("platforms", 2, 10000), I("platforms.*.{number,template}", 0, 10000),
             N("platforms.*.width", 0, kLength), N("platforms.*.height", -kWorld, kWorld),
             L("controlledRandom", 1, 10000), I("controlledRandom.*", 0, 10000),
             L("controlledRandomRelax", 1, 10000), I("controlledRandomRelax.*", 0, 10000),
             Pos("gauge.pos"), Size("gauge.size"), C("gauge.{back,fill}"), Opt(Font("gauge.label.font")),
             Opt(N("gauge.label.gap", -kUi, kUi)), S("tutorial"), Pos("tutorialPos"),
             S("coin.sprite"), N("coin.size", 0.05, kLength), I("coin.everyLevels", 0, 1000000)}};
}

DocumentRules Runner() {
    // Braces do not nest: the sprites placed by a rect, spelt out.
    const std::string rects = "{background.decor.*,enemies.props.umbrella,enemies.props.skateboard,"
                              "enemies.props.placard,enemies.props.bird,cake.awning}";
    const std::string t = "hud.texts.{text_level,text_score,text_hit,text_miss}";
    const std::string b = "hud.banners.{banner_miss,banner_headshot,tutorial}";
    // Expansion comes before splitting, so a '*' inside a group's word works as usual:
    // Object(rects) gives background.decor.* and tests every decor entry. Two groups in one path
    // multiply, so play.{birdMaxSpeed,enemySpeed}.{base,perLevel,cap} covers six keys. The limits
    // of enemies.collisionGroup are those of a signed 16-bit number.
    return {"runner",
            {Place("camera.position"), N("camera.orthoSize", 0.1, kLength), C("camera.background"),
             Extent("background.sky.halfSize"), S("background.sky.sprite"), L("background.decor", 0, 256),
             Object(rects), S(rects + ".sprite"), R4(rects + ".rect", -kWorld, kWorld), Opt(Order(rects + ".order")),
             Place("bird.start"), Mass("bird.mass"), N("bird.radius", kTiny, kLength), N("bird.scale", kTiny, 100),
             I("bird.variant", 0, 2), Texts("bird.sprite.frames", 1, 64), Extent("bird.sprite.size"),
             Order("bird.sprite.order"), N("bird.sprite.fps", 0.1, 240), Place("bird.hairRoot"),
             S("bird.swooshClip"), Texts("bird.{dropClips,dropDieClips}", 1, 64),
             V2("bird.spawnRange", -kWorld, kWorld),
             S("dropping.{template,sprite}"), Extent("dropping.size"), Mass("dropping.mass"), Order("dropping.order"),
             Extent("enemies.{size,figureSize}"), Texts("enemies.figures", 1, 64), I("enemies.count", 1, 100),
             Mass("enemies.mass"), I("enemies.collisionGroup", -32768, 32767), S("enemies.dieClip"),
             Order("enemies.order"), Place("enemies.chant.offset"), N("enemies.chant.size", 0.001, kLength),
             C("enemies.chant.color"), Order("enemies.chant.order"),
             L("enemies.propStates", 1, 64), I("enemies.propStates.*.state", 0, 6),
             Opt(I("enemies.propStates.*.weight", 1, 100)),
             S("mode.{name,saveName}"), Opt(S("mode.{leaderboardIOS,leaderboardAndroid}")),
             I("play.pointsPerLevel", 1, 1000000), Seconds("play.holdSeconds"),
             N("play.{pullUpY,removeBelowY,spawn.x,spawn.y}", -kWorld, kWorld),
             N("play.{birdMaxSpeed,enemySpeed}.{base,perLevel,cap}", 0, kLength),
             N("play.spawn.{intervalBase,intervalMin}", 0.01, 3600), Seconds("play.spawn.intervalPerLevel"),
             Seconds("play.spawn.firstDelay"), I("play.spawn.maxAlive", 1, 100), N("play.spawn.yJitter", 0, kLength),
             V2("play.spawn.scale", kTiny, 100), Share("play.spawn.turningShare"), I("play.spawn.chantSets", 1, 100),
             Seconds("play.restartDelay"), I("play.coinsPerStrike", 0, 1000000),
             S("ball.sprite"), N("ball.radius", kTiny, kLength), Mass("ball.mass"), I("ball.fromLevel", 0, kInt),
             N("ball.interval", 0.1, 3600), Share("ball.curveShare"), N("ball.startY", -kWorld, kWorld),
             V2("ball.xRange", -kWorld, kWorld), Order("ball.order"),
             Place("cake.awning.center"), Extent("cake.awning.size"), Place("cake.start"), Extent("cake.size"),
             S("cake.sprite"), Order("cake.order"),
             Place("checkers.bottom.center"), Extent("checkers.bottom.size"), N("checkers.sideX", 0, kWorld),
             Extent("checkers.sideSize"),
             I("particles.burstCount", 0, 1000), Seconds("particles.lifetime"),
             Opt(C("enemies.chant.outline.color")), Opt(N("enemies.chant.outline.share", 0, 1)),
             Opt(C("hud.textOutline.color")), Opt(N("hud.textOutline.width", 0, 16)), Opt(Font(t + ".minFont")),
             Opt(C(t + ".outline.color")), Opt(N(t + ".outline.width", 0, 16)), Opt(S(b + ".image")),
             Opt(C(b + ".outline.color")), Opt(N(b + ".outline.width", 0, 16)),
             C("hud.textColor"), Anchor(t + ".anchor"), Pos(t + ".pos"), Size(t + ".size"), Font(t + ".font"),
             Opt(W(t + ".align", "left|center|right")),
             Pos(b + ".pos"), Size(b + ".size"), C(b + ".color"), S(b + ".text"), Font(b + ".font")}};
}

// ---------------------------------------------------------------- checks over keys together

const nlohmann::json& At(const ContentSet& docs, const std::string& doc) { return docs.at(doc); }

/// Every level's cup is one the playfield has.
void CupsOfLevels(const ContentSet& docs) {
    // The constant operator[] needs the key to exist; the table's rules, which run first, have
    // made sure of 'cups' and 'polePositions'.
    const size_t cups = At(docs, "playfield")["cups"].size();
    const nlohmann::json& levels = At(docs, "levels")["polePositions"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::json& p = levels[i];
        // Two numbers mean cup 0. A third is rounded down before the test, so 1.9 is cup 1, and
        // -0.5 becomes -1 and fails instead of passing as 0.
        const double cup = p.size() == 3 ? std::floor(p[2].get<double>()) : 0;
        // With three cups, 0, 1 and 2 pass and 3 fails. The playfield's own rule asks for at least
        // one cup, so cups - 1 in the message cannot wrap round.
        if (cup < 0 || cup >= double(cups))
            Fail("levels", "polePositions." + std::to_string(i) + (p.size() == 3 ? ".2" : ""),
                 "must be a cup of content/playfield.json's cups, 0 to " + std::to_string(cups - 1));
    }
}

/// Each score message takes the counts up to its 'upTo', rising; the last takes the rest and has none.
/// So in the kick game's list (`list` "scoreMessages") and in each play style's own.
void ScoreMessagesAt(const std::string& list, const nlohmann::json& rules) {
    // Starts at -1 so that the first message may end at 0, the lowest upTo the rules allow.
    double last = -1;
    for (size_t i = 0; i < rules.size(); ++i) {
        const std::string at = list + "." + std::to_string(i) + ".upTo";
        const bool lastOne = i + 1 == rules.size();
        // True in the two wrong cases: a last message that has an upTo, and an earlier one that
        // has none. A single message is its own last, so it must have no upTo.
        if (lastOne != !rules[i].contains("upTo"))
            Fail("texts", at, lastOne ? "must be left out: the last message takes every count left"
                                      : "is missing (only the last message has none)");
        if (lastOne) break;
        const double upTo = rules[i]["upTo"].get<double>();
        // Equal values fail as well: after an upTo of 5, a second 5 would leave its message no
        // count to take. So 0, 3, 10 and then none passes.
        if (upTo <= last) Fail("texts", at, "must rise from the message before");
        last = upTo;
    }
}

void ScoreMessages(const ContentSet& docs) {
    const nlohmann::json& texts = At(docs, "texts");
    ScoreMessagesAt("scoreMessages", texts["scoreMessages"]);
    ScoreMessagesAt("styles.bottle.scoreMessages", texts["styles"]["bottle"]["scoreMessages"]);
}

/// Every menu button is one the game has an action for, listed once, in a column the menu has.
void MenuButtonsOf(const nlohmann::json& menu, const std::string& list) {
    // The set is made anew for each list, so one name may stand in both 'buttons' and
    // 'styleButtons' but only once in either.
    std::set<std::string> names;
    for (size_t i = 0; i < menu[list].size(); ++i) {
        const nlohmann::json& b = menu[list][i];
        const std::string at = list + "." + std::to_string(i), name = b["name"].get<std::string>();
        if (!FindMenuAction(name)) Fail("menu", at + ".name", "(" + name + ") has no action in the game");
        if (!names.insert(name).second) Fail("menu", at + ".name", "(" + name + ") is listed twice");
        const std::string column = b["column"].get<std::string>();
        if (!menu.contains("columns") || !menu["columns"].contains(column))
            Fail("menu", at + ".column", "names no column of 'columns' ('" + column + "')");
    }
}

/// The kick game's menu and the other play styles'.
void MenuButtons(const ContentSet& docs) {
    for (const char* list : {"buttons", "styleButtons"}) MenuButtonsOf(At(docs, "menu"), list);
}

/// The achievements the game unlocks are all listed.
void Achievements(const ContentSet& docs) {
    const nlohmann::json& list = At(docs, "services")["achievements"];
    // These keys have to be kept in step with what the game unlocks. Further achievements may be
    // listed, and their order does not matter, since each key is sought through the whole list.
    for (const char* key : {"attempts100", "fiveFirstTry", "level100", "level500", "level1000", "level2500",
                            "level5000", "characters15"}) {
        bool found = false;
        for (const auto& a : list) found |= a["key"] == key;
        if (!found) Fail("services", "achievements", std::string("has no achievement with the key '") + key + "'");
    }
}

/// What each kind of animator needs.
void Animators(const ContentSet& docs) {
    const nlohmann::json& list = At(docs, "ui_motion")["animators"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string type = list[i]["type"].get<std::string>();
        // Stays empty for a type not named below, which would then be asked for nothing; the word
        // list in UiMotion lets only these four in.
        std::vector<const char*> keys;
        if (type == "blink") keys = {"duration", "alpha"};
        if (type == "heartbeat") keys = {"scaleUp", "seconds", "rest"};
        if (type == "hop") keys = {"duration", "offset"};
        if (type == "breathe") keys = {"frequency", "swing"};
        // Only presence is asked for, as the rules have tested the ranges. A hop without offset,
        // third in the list, is reported at animators.2.offset.
        for (const char* key : keys)
            if (!list[i].contains(key))
                Fail("ui_motion", "animators." + std::to_string(i) + "." + key, "is missing (a " + type + " needs it)");
    }
}

/// The readers that check orders and reaches.
void Readers(const ContentSet& docs) {
    // Both are called only for what they throw, and whatever they return is dropped. The names
    // given here start the message of a ContentDoc fault, and CheckContent needs them right to put
    // in the file really read.
    ShopCatalog::Read(ContentDoc("shop", At(docs, "shop")));
    PlatformTable::Read(ContentDoc("bottle", At(docs, "bottle")));
}

} // namespace

// The one list of documents: ContentNames, loading, checking and IsChecked all follow it, so a
// document added here must then be found by LoadCheckedContent. Its order decides which fault is
// reported first, as checking stops there. The table is built on the first call from strings
// defined near the top of the file, so it must not be called while other files' globals are still
// being set up.
const std::vector<DocumentRules>& Table() {
    static const std::vector<DocumentRules> table = {Playfield(), Levels(),   Modes(),  Settings(), TextsDoc(),
                                                     Hud(),       Continue(), Menu(),   Shop(),     Rewards(),
                                                     Services(),  Promo(),    Splash(), UiMotion(), Bottle(),
                                                     Runner()};
    return table;
}

// Run in this order after the whole table has passed. A check added here may read a key that a
// required rule covers without asking for it first, but must test for an optional one, as
// ScoreMessagesAt does with upTo.
const std::vector<std::function<void(const ContentSet&)>>& SetChecks() {
    static const std::vector<std::function<void(const ContentSet&)>> checks = {
        CupsOfLevels, ScoreMessages, MenuButtons, Achievements, Animators, Readers};
    return checks;
}

} // namespace content::rules

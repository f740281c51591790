// SPDX-License-Identifier: MIT
// A tiny HTTP server on 127.0.0.1 for tests: answers scripted replies by path, or holds a connection open.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

namespace detail {

/// A TCP socket bound to 127.0.0.1 on a port the kernel picks; throws when that fails.
inline int BindLoopback(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("test server: socket() failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(fd);
        throw std::runtime_error("test server: cannot bind 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace detail

/// Serves one connection at a time on a thread of its own until destroyed. Unscripted paths get a 404.
/// Each connection carries one request and is closed after the answer (Connection: close).
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        /// Extra header lines, e.g. {"Location", "/next"}.
        std::vector<std::pair<std::string, std::string>> headers;
        /// Read the request and never answer (the connection stays open until the server goes).
        bool silent = false;
        /// When set, only this many bytes of the body go out at once; the rest follows a byte every
        /// trickleMs, as from a slow server, until the client hangs up.
        size_t bodyAtOnce = std::string::npos;
        int trickleMs = 0;
    };

    LocalHttpServer() {
        listen_ = detail::BindLoopback(port_);
        int pipeFds[2];
        if (listen(listen_, 16) != 0 || pipe2(pipeFds, O_CLOEXEC) != 0) {
            close(listen_);
            throw std::runtime_error("test server: cannot listen");
        }
        wakeRead_ = pipeFds[0];
        wakeWrite_ = pipeFds[1];
        thread_ = std::thread([this] { Run(); });
    }

    ~LocalHttpServer() {
        char byte = 0;
        (void)!write(wakeWrite_, &byte, 1);
        thread_.join();
        for (int fd : held_)
            close(fd);
        close(listen_);
        close(wakeRead_);
        close(wakeWrite_);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// Answers requests for path (with its query, e.g. "/probe?x=1") with reply from now on.
    void Script(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }

    int port() const { return port_; }
    /// "http://127.0.0.1:<port><path>"; path starts with '/'.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    /// The head (request line and headers) of every request received, oldest first.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // Waits until fd is readable; false when the server is being stopped.
    bool WaitReadable(int fd) {
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
            int n = poll(fds, 2, -1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || fds[1].revents != 0)
                return false;
            if (fds[0].revents != 0)
                return true;
        }
    }

    void Run() {
        while (WaitReadable(listen_)) {
            int client = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0 && !Serve(client))
                return;
        }
    }

    // Answers one connection; false when the server is being stopped.
    bool Serve(int client) {
        std::string head;
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(client)) {
                close(client);
                return false;
            }
            char buffer[4096];
            ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                close(client);
                return true;
            }
            head.append(buffer, size_t(n));
        }
        head.resize(head.find("\r\n\r\n"));
        // "GET /path HTTP/1.1"
        size_t pathStart = head.find(' ') + 1;
        std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);

        Reply reply{404, "not scripted", {}, false};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(head);
            if (auto it = replies_.find(path); it != replies_.end())
                reply = it->second;
        }
        if (reply.silent) {
            held_.push_back(client);
            return true;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
        out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
        for (const auto& [name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "\r\n" + reply.body;
        const size_t atOnce = out.size() - reply.body.size() + std::min(reply.bodyAtOnce, reply.body.size());
        for (size_t sent = 0; sent < out.size();) {
            const size_t piece = sent < atOnce ? atOnce - sent : 1;
            if (sent >= atOnce) {
                pollfd wake{wakeRead_, POLLIN, 0};
                if (poll(&wake, 1, reply.trickleMs) != 0) {
                    close(client);
                    return false;
                }
            }
            ssize_t n = send(client, out.data() + sent, piece, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        close(client);
        return true;
    }

    int listen_ = -1, wakeRead_ = -1, wakeWrite_ = -1, port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::vector<int> held_; // silent connections, only touched by the server thread until it has stopped
};

/// A loopback port where nothing listens: the socket is bound (so no one else gets the port) but never
/// listens, and connecting to it is refused.
class RefusingPort {
public:
    RefusingPort() { fd_ = detail::BindLoopback(port_); }
    ~RefusingPort() { close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1, port_ = 0;
};

} // namespace testing_support

/*
 * Serves canned HTTP replies from one background thread that lives as long as the object. The
 * socket listens before the thread starts, so the port is known and clients can connect as soon as
 * the constructor returns. The thread takes one connection at a time: it reads to the blank line,
 * records the request line under the mutex, then replies and closes, or holds the socket open when
 * silent. The stop flag is read between connections, so destruction waits for the one in hand.
 */
#include "tests/engine/net/LocalHttpServer.hpp"

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace eng::test {
namespace {
int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname() reads back below.
    address.sin_port = 0;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}
}  // namespace

LocalHttpServer::LocalHttpServer(Options options) : options_(std::move(options)) {
    listener_ = listenOnLoopback(port_);
    // Started last, because serve() uses the options and the listener set above.
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // After the join no other thread uses held_ or the listener, so both can be handled without a
    // lock.
    thread_.join();
    for (int fd : held_) {
        ::close(fd);
    }
    ::close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int LocalHttpServer::unusedPort() {
    int port = 0;
    ::close(listenOnLoopback(port));
    return port;
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 20 ms limit brings the loop back to stopping_ when nobody connects; a blocking
        // accept would hold up the join.
        if (::poll(&p, 1, 20) <= 0) {
            continue;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        std::string request;
        char buffer[4096];
        // A request may arrive in several pieces. A pause of a second or a closed connection ends
        // the reading, and what came so far is recorded.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd c{client, POLLIN, 0};
            if (::poll(&c, 1, 1000) <= 0) {
                break;
            }
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(request.substr(0, request.find("\r\n")));
        }
        if (options_.silent) {
            held_.push_back(client);  // never answered; closed when the server goes
            continue;
        }
        if (options_.delayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(options_.status) +
                                  " Status\r\nContent-Length: " + std::to_string(options_.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + options_.body;
        // MSG_NOSIGNAL: a client that hangs up mid-answer (as one that refuses a long body does)
        // must not end the test process with SIGPIPE.
        for (std::size_t at = 0; at < reply.size();) {
            // A long body may go out in parts, so the loop goes on from what was accepted.
            const ssize_t sent = ::send(client, reply.data() + at, reply.size() - at, MSG_NOSIGNAL);
            if (sent <= 0) {
                break;
            }
            at += static_cast<std::size_t>(sent);
        }
        ::close(client);
    }
}

}  // namespace eng::test

// A printer stand-in on the loopback interface: takes one job per connection and keeps
// it as jobs/job-N (written whole under a temporary name first). The port it listens on,
// chosen by the system, is written to the file named by the second argument.
//   job_listener JOB-FOLDER PORT-FILE
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Takes connections one after another and copies the bytes of each into a file of its own until
// the sender closes. main publishes the port once the socket listens, then loops until SIGTERM or
// SIGINT sets this flag, the one thing the handler does.
volatile sig_atomic_t stopping = 0;

void onSignal(int) { stopping = 1; }

bool writeAll(FILE* f, const char* data, size_t size) { return fwrite(data, 1, size, f) == size; }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s JOB-FOLDER PORT-FILE\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    // sa_flags is zero, without SA_RESTART, so a signal makes a waiting accept fail with EINTR and
    // the loop gets to test stopping.
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(server, 8) != 0
        || getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        perror("job_listener");
        return 1;
    }
    const std::string portFile = argv[2];
    const std::string portTemp = portFile + ".tmp";
    if (FILE* f = fopen(portTemp.c_str(), "w")) {
        fprintf(f, "%d\n", ntohs(addr.sin_port));
        fclose(f);
        // The rename shows the port file only when it is complete, so a waiting reader never finds
        // it empty.
        rename(portTemp.c_str(), portFile.c_str());
    } else {
        perror("job_listener");
        return 1;
    }

    for (int n = 1; !stopping; ++n) {
        const int client = accept(server, nullptr, nullptr);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            perror("job_listener");
            return 1;
        }
        const std::string name = folder + "/job-" + std::to_string(n);
        // The leading dot keeps an unfinished job out of a job-* listing.
        const std::string temp = folder + "/.job-" + std::to_string(n);
        FILE* out = fopen(temp.c_str(), "wb");
        bool ok = out != nullptr;
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(client, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            // After a failed open or write the rest is still read and dropped, so the sender can
            // finish.
            ok = ok && writeAll(out, buffer, size_t(got));
        }
        close(client);
        // fclose stands first so that it runs even when ok is false; its last flush can fail too.
        if (out)
            ok = fclose(out) == 0 && ok;
        if (ok)
            rename(temp.c_str(), name.c_str());
        else
            unlink(temp.c_str());
    }
    close(server);
    return 0;
}

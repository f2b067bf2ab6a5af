/*
 * Starts a Python script as a child process that plays the mailbox service, then drives it by
 * running the same script again with other commands. The constructor makes a temporary folder,
 * launches the server on it and learns its ports from the first line it prints. Later calls pass
 * that folder to short-lived script runs, so the folder is the state shared between the server,
 * the commands and the readers here. Some queries run no command and read folder listings or text
 * files below the folder directly. The destructor ends the server before it deletes the folder.
 */
#include "MailboxDouble.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

// Looks up args[0] on the PATH and connects the child's standard output to a pipe; the other
// streams are inherited. args must not be empty. On success the caller owns both results: it must
// close *out and collect the pid with waitpid, or the child stays a zombie.
pid_t Spawn(const std::vector<std::string>& args, int* out) {
    int fds[2];
    // Close-on-exec keeps stray copies of the pipe ends out of this and other children. A copy of
    // the write end held elsewhere would keep the reader from seeing end of file. The dup2 action
    // gives the child a descriptor 1 without that flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns its error number instead of setting errno, so rc is what tells failure.
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    *out = fds[0];
    return pid;
}

// Reads a byte at a time so that it returns as soon as the newline comes, while the server keeps
// running with its output open. End of file or a read error also ends the line, with whatever had
// arrived.
std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// ext includes the dot: with ".dat", a file 0007.dat gives "0007". A folder that cannot be opened
// gives an empty list through ec instead of an exception. Directory order is unspecified, so the
// names are sorted, as text: "10" comes before "9".
std::vector<std::string> Stems(const std::filesystem::path& folder, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ext) out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// The path is a macro that the build must define as a string when it compiles this source.
std::string MailboxDouble::Script() { return MERVAN_MAILBOX_DOUBLE_SCRIPT; }

MailboxDouble::MailboxDouble() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mailbox-double-XXXXXX").string();
    // mkdtemp writes the chosen letters over the X's in place, so root_ can be copied from pattern
    // only afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    int out = -1;
    pid_ = Spawn({"python3", Script(), "serve", root_}, &out);
    // Blocks until the server reports its ports, so no caller can use the object before then. A
    // child that dies early closes the pipe and the line comes back without a port.
    const std::string first = ReadLine(out);
    ::close(out);
    port_ = std::atoi(first.c_str());
    // The first line holds the service port, a blank and the web port: "40123 40124" gives port_
    // 40123 and webPort_ 40124. Without a blank webPort_ stays 0.
    if (const auto blank = first.find(' '); blank != std::string::npos) webPort_ = std::atoi(first.c_str() + blank + 1);
    // atoi gives 0 for text that is no number, so a missing or garbled line ends here. The child
    // is stopped and collected by hand because the destructor does not run for a constructor that
    // throws.
    if (port_ <= 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        throw std::runtime_error("the mailbox double did not start");
    }
}

MailboxDouble::~MailboxDouble() {
    // The test matters because kill with -1 would signal every process the user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // The server has been waited for, so it no longer writes into the folder being removed. The
    // error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string MailboxDouble::Url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/jex"; }
std::string MailboxDouble::WebHost() const { return "127.0.0.1:" + std::to_string(webPort_); }
std::string MailboxDouble::CaFile() const { return root_ + "/ca.pem"; }
std::string MailboxDouble::MailboxFolder(const std::string& mailbox) const { return root_ + "/caixas/" + mailbox; }

// Runs one script command to its end and returns what it printed, without the trailing line
// breaks. args[0] is the command name and must be present; it is also what the exception names
// when the command fails.
std::string MailboxDouble::Run(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"python3", Script()};
    all.insert(all.end(), args.begin(), args.end());
    int out = -1;
    const pid_t pid = Spawn(all, &out);
    std::string text;
    char buffer[256];
    // The output is drained before waitpid: a child that filled the pipe would otherwise block on
    // writing while this side waited for it to exit.
    for (ssize_t n; (n = ::read(out, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    ::close(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal counts as failed too, not just a non-zero exit code.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("mailbox double command failed: " + args[0]);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void MailboxDouble::AddMailbox(const std::string& mailbox, const std::string& password) const {
    Run({"add-mailbox", root_, mailbox, password});
}

std::string MailboxDouble::Deliver(const std::string& to, const std::string& from, const std::string& name,
                                   const std::string& bytes, const std::string& description,
                                   const std::string& sent) const {
    const std::string path = root_ + "/deliver.tmp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it. The file name is fixed, so two Deliver calls on one double
    // must not overlap.
    std::ofstream(path, std::ios::binary) << bytes;
    // The description is passed even when empty, so that the optional sent time keeps its place
    // after it.
    std::vector<std::string> args{"deliver", root_, to, from, name, path, description};
    if (!sent.empty()) args.push_back(sent);
    const std::string id = Run(args);
    std::filesystem::remove(path);
    return id;
}

std::string MailboxDouble::DeliverFile(const std::string& to, const std::string& from, const std::string& name,
                                       const std::string& path, const std::string& description) const {
    return Run({"deliver", root_, to, from, name, path, description});
}

std::string MailboxDouble::Notice(const std::string& to, const std::string& partner, const std::string& reference,
                                  const std::string& name, const std::string& when) const {
    std::vector<std::string> args{"notice", root_, to, partner, reference, name};
    if (!when.empty()) args.push_back(when);
    return Run(args);
}

void MailboxDouble::Faults(const std::map<std::string, std::string>& switches) const {
    std::vector<std::string> args{"fault", root_};
    // Each switch becomes one argument: throttle with value 100 is sent as "throttle=100".
    for (const auto& [k, v] : switches) args.push_back(k + "=" + v);
    Run(args);
}

std::vector<std::string> MailboxDouble::WaitingItems(const std::string& mailbox) const {
    return Stems(MailboxFolder(mailbox) + "/itens", ".dat");
}

std::vector<std::string> MailboxDouble::DeliveredUploads(const std::string& mailbox) const {
    return Stems(MailboxFolder(mailbox) + "/entregues", ".json");
}

namespace {
// A file that does not exist yet reads as no lines, so a query made before the first report gives
// an empty list.
std::vector<std::string> FileLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}
} // namespace

std::vector<std::string> MailboxDouble::ReportedVersions() const { return FileLines(root_ + "/versoes.txt"); }

std::vector<std::string> MailboxDouble::OpenedSessions() const { return FileLines(root_ + "/sessoes.txt"); }

} // namespace testsupport

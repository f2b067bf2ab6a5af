#pragma once
// The mailbox service played for tests: starts mailbox_double.py (beside this file) on
// 127.0.0.1 with a throw-away certificate authority and a state folder of its own, and
// drives it through the script's commands. Every folder's exchange tests start this one
// double; the demo and the benchmark run the script directly. See docs/mailbox-protocol.md.
//
//   testsupport::MailboxDouble service;          // link mervan_nettestsupport
//   service.AddMailbox("12345678", "segredo");
//   service.Deliver("12345678", "87654321", "AVT0001.ZIP", bytes, "REF@1");
//   ... jex3.ini: URL=service.Url(), CAFILE=service.CaFile() ...

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

class MailboxDouble {
public:
    MailboxDouble();   // started; throws std::runtime_error when it cannot start
    ~MailboxDouble();  // stopped and its folder removed
    MailboxDouble(const MailboxDouble&) = delete;
    MailboxDouble& operator=(const MailboxDouble&) = delete;

    int Port() const { return port_; }
    // The service's web server (plain HTTP): the scheduler's files-waiting and version checks.
    int WebPort() const { return webPort_; }
    std::string WebHost() const;      // 127.0.0.1:<web port>, as WEBSERVERHOST names it
    std::string Url() const;          // https://127.0.0.1:<port>/jex
    std::string CaFile() const;       // the authority that signed the server's certificate
    const std::string& Root() const { return root_; }
    std::string MailboxFolder(const std::string& mailbox) const;

    void AddMailbox(const std::string& mailbox, const std::string& password) const;
    // A waiting item for `to`; gives its id. `sent` "yyyy-mm-dd hh:mm:ss" (now when empty).
    std::string Deliver(const std::string& to, const std::string& from, const std::string& name,
                        const std::string& bytes, const std::string& description = {},
                        const std::string& sent = {}) const;
    std::string DeliverFile(const std::string& to, const std::string& from, const std::string& name,
                            const std::string& path, const std::string& description = {}) const;
    // A pick-up notice for `to`: `partner` collected `name`, sent under `reference`.
    std::string Notice(const std::string& to, const std::string& partner, const std::string& reference,
                       const std::string& name, const std::string& when = {}) const;
    // Replaces the fault switches (drop_after, down_seconds, throttle, stall_after,
    // stall_seconds, refuse, drop, corrupt, lie_sha256; see mailbox_double.py).
    void Faults(const std::map<std::string, std::string>& switches) const;

    // Ids of the items waiting for `mailbox`, and the uploads it delivered (their bytes).
    std::vector<std::string> WaitingItems(const std::string& mailbox) const;
    std::vector<std::string> DeliveredUploads(const std::string& mailbox) const;
    // The version reports received, one "terminal;main version;scheduler version" each.
    std::vector<std::string> ReportedVersions() const;
    // The sessions opened, one "mailbox;client id" each.
    std::vector<std::string> OpenedSessions() const;

    static std::string Script();

private:
    std::string Run(const std::vector<std::string>& args) const;

    std::string root_;
    pid_t pid_ = -1;
    int port_ = 0;
    int webPort_ = 0;
};

} // namespace testsupport

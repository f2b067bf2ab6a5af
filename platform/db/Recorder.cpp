/*
 * Plays a database from a script: an open is checked against the failure rules, and each statement
 * is logged, then answered by a matching rule, the fallback or an empty result. A file-level
 * pointer names the Recorder in force, which OpenRecorded consults to hand out sessions. Recorder
 * and sessions work on one shared State, so a rule added later also reaches sessions already open.
 */
#include "Recorder.h"

#include "Backend.h"

namespace db {

struct Recorder::State {
    struct OpenRule { QString part; Error error; bool always; };
    struct SqlRule { QString sql; Result result; bool always; };
    QString dbmsName;
    QList<OpenRule> openRules;
    QList<SqlRule> sqlRules;
    std::function<Result(const RecordedStatement&)> fallback;
    QStringList opened;
    QList<RecordedStatement> statements;
    int closes = 0;

    // Rules are tried in the order they were added. With two one-shot rules for the same text, the
    // first execution takes the first answer, the second takes the second, and a third goes to the
    // fallback. An `always` rule is never removed, so it hides later rules for its text.
    Result AnswerFor(const RecordedStatement& st) {
        for (qsizetype i = 0; i < sqlRules.size(); ++i) {
            if (sqlRules[i].sql != st.sql) continue;
            // Copied before removeAt destroys the rule that holds it.
            Result r = sqlRules[i].result;
            if (!sqlRules[i].always) sqlRules.removeAt(i);
            return r;
        }
        if (fallback) return fallback(st);
        return {};
    }
};

namespace {

Recorder* g_current = nullptr;

class RecordedSession : public detail::Session {
public:
    RecordedSession(std::shared_ptr<Recorder::State> state, QString cs)
        : state_(std::move(state)), cs_(std::move(cs)) {}
    Backend Kind() const override { return Backend::Recording; }
    QString DbmsName() const override { return state_->dbmsName; }
    bool IsOpen() const override { return open_; }
    void Close() override {
        // Counted on the first call only, so closing a session twice adds one.
        if (open_) ++state_->closes;
        open_ = false;
    }
    std::unique_ptr<detail::RowSource> Execute(const QString& sql,
                                               const QList<platform::Value>& params,
                                               int) override {
        RecordedStatement st{cs_, sql, params};
        // Logged before the answer is looked up, so a statement whose answer is an error still
        // appears.
        state_->statements.append(st);
        const Result r = state_->AnswerFor(st);
        if (r.error) throw *r.error;
        return std::make_unique<detail::ListRowSource>(r.columns, r.rows, r.affected);
    }
    void Begin() override { Record("BEGIN TRANSACTION"); }
    void Commit() override { Record("COMMIT"); }
    void Rollback() override { Record("ROLLBACK"); }

private:
    // Transaction steps pass through the same rules as statements: a failing answer scripted for
    // "COMMIT" makes Commit raise. Rows in such an answer are ignored.
    void Record(const QString& sql) {
        RecordedStatement st{cs_, sql, {}};
        state_->statements.append(st);
        const Result r = state_->AnswerFor(st);
        if (r.error) throw *r.error;
    }
    std::shared_ptr<Recorder::State> state_;
    QString cs_;
    bool open_ = true;
};

} // namespace

namespace detail {
std::shared_ptr<Session> OpenRecorded(const QString& connectionString) {
    if (!g_current) return nullptr;
    Recorder::State& s = g_current->state();
    s.opened.append(connectionString);
    for (qsizetype i = 0; i < s.openRules.size(); ++i) {
        if (!connectionString.contains(s.openRules[i].part)) continue;
        const Error e = s.openRules[i].error;
        if (!s.openRules[i].always) s.openRules.removeAt(i);
        throw e;
    }
    // The session shares the state, so it stays valid after the Recorder is gone.
    return std::make_shared<RecordedSession>(g_current->shared(), connectionString);
}
} // namespace detail

Recorder::Recorder(const QString& dbmsName) : s_(std::make_shared<State>()), previous_(g_current) {
    s_->dbmsName = dbmsName;
    g_current = this;
}

// Puts back the Recorder that was current at construction, so nested Recorders must end in reverse
// order of creation.
Recorder::~Recorder() { g_current = previous_; }

void Recorder::FailOpen(const QString& part, const Error& error, bool always) {
    s_->openRules.append({part, error, always});
}
void Recorder::Answer(const QString& sql, const Result& result, bool always) {
    s_->sqlRules.append({sql, result, always});
}
void Recorder::SetDefault(std::function<Result(const RecordedStatement&)> handler) {
    s_->fallback = std::move(handler);
}
QStringList Recorder::Opened() const { return s_->opened; }
// Refers to the live list: it grows with later statements and is emptied by Clear.
const QList<RecordedStatement>& Recorder::Statements() const { return s_->statements; }
QStringList Recorder::Sql() const {
    QStringList out;
    for (const auto& st : s_->statements) out << st.sql;
    return out;
}
int Recorder::CloseCount() const { return s_->closes; }
// Forgets only what was recorded; rules, fallback and the DBMS name stay in force.
void Recorder::Clear() {
    s_->opened.clear();
    s_->statements.clear();
    s_->closes = 0;
}
Recorder::State& Recorder::state() { return *s_; }

} // namespace db

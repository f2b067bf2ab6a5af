/*
 * Holds the fixed table of the main window's entries and, apart from it, a registry of the
 * functions that open them. Other modules plug openers in by key, and the table itself does not
 * change. Whether an entry can be used depends on three things: the endorsement flag, a plugged
 * opener and the user's right letter. OpenEntry tests them again on its own, so a button left
 * enabled after the rights or the flag changed does not open its window.
 */
#include "Entries.h"

#include "MsgBox.h"
#include "ProgramState.h"

#include <QHash>

namespace mainwin {

namespace {

// The registry is created on first use, so an opener can be plugged at any point of the start-up,
// whatever the order in which files are initialised.
QHash<QString, EntryOpener>& Openers()
{
    static QHash<QString, EntryOpener> openers;
    return openers;
}

} // namespace

QString NotAuthorisedMessage()
{
    return QString::fromUtf8(
        "Usuário não autorizado. Contate o seu administrador do sistema, caso queira executar esta opção.");
}

const QList<MainEntry>& MainEntries()
{
    using namespace entrykey;
    // Entries are told apart by key, not by caption: "Configura Remoto" appears twice under
    // different keys. A null QChar as the right leaves the entry open to every user.
    static const QList<MainEntry> entries{
        {kConnection, QString::fromUtf8("Conexão"), 'C', true, false},
        {kSelect, QString::fromUtf8("Selecionar"), 'S', true, false},
        {kQuery, QString::fromUtf8("Consultar"), 'T', true, false},
        {kLog, QString::fromUtf8("Log"), 'L', true, false},
        {kRemoteConfig, QString::fromUtf8("Configura Remoto"), 'A', true, false},
        {kConnectionConfig, QString::fromUtf8("Configura Conexão"), 'M', true, false},
        {kUsers, QString::fromUtf8("Usuários"), 'U', true, false},
        {kEndorsements, QString::fromUtf8("Averbações"), QChar(), true, true},
        {kInsuredParties, QString::fromUtf8("Cadastro de Segurados"), QChar(), false, true},
        {kPolicyData, QString::fromUtf8("Alterar Informações de Apólice"), QChar(), false, true},
        {kPolicyAll, QString::fromUtf8("Todas"), QChar(), false, true, kPolicyData},
        {kPolicySent, QString::fromUtf8("Enviados"), QChar(), false, true, kPolicyData},
        {kPolicyToSend, QString::fromUtf8("Enviar"), QChar(), false, true, kPolicyData},
        {kPolicyExpiring, QString::fromUtf8("Vencidas"), QChar(), false, true, kPolicyData},
        {kInsuredGroups, QString::fromUtf8("Grupo de Segurados"), QChar(), false, false},
        {kPartyConnections, QString::fromUtf8("Segurado X Conexão"), QChar(), false, false},
        {kReports, QString::fromUtf8("Relatórios"), QChar(), false, false},
        {kExportOperations, QString::fromUtf8("Operações de Exportação"), 'A', false, false, {}, true},
        {kSendOperations, QString::fromUtf8("Operações de Envio"), 'A', false, false, {}, true},
        {kReceiveOperations, QString::fromUtf8("Operações de Recebimento"), 'A', false, false, {}, true},
        {kAlertMail, QString::fromUtf8("Cadastro de e-mails"), QChar(), false, false, {}, true},
        {kSendFolderCleanup, QString::fromUtf8("Configuração de Limpeza da pasta Envia"), QChar(), false, false, {}, true},
        {kCarriersScheduleOverview, QString::fromUtf8("Configura Remoto"), 'A', false, false, {}, true},
        // The properties window checks its own rule ("BASE" or the right "U").
        {kProperties, QString::fromUtf8("Propriedades do Sistema"), QChar(), false, false},
        {kAbout, QString::fromUtf8("Sobre o MervanWin"), QChar(), false, false},
    };
    return entries;
}

const MainEntry* FindEntry(const QString& key)
{
    // The pointer goes into the static table, so callers may keep it; an unknown key gives null.
    for (const MainEntry& e : MainEntries())
        if (e.key == key) return &e;
    return nullptr;
}

bool PlugEntry(const QString& key, EntryOpener opener)
{
    if (!FindEntry(key)) return false;
    // Plugging a key again replaces its opener, and an empty opener unplugs it. Keys that are not
    // in the table are refused above.
    if (opener)
        Openers().insert(key, std::move(opener));
    else
        Openers().remove(key);
    return true;
}

bool HasSubEntries(const QString& key)
{
    for (const MainEntry& e : MainEntries())
        if (e.parent == key) return true;
    return false;
}

bool EntryPlugged(const QString& key)
{
    if (Openers().contains(key)) return true;
    // One plugged sub-entry is enough for its parent: with only kPolicySent plugged, kPolicyData
    // counts as plugged too, although OpenEntry still needs an opener of its own for it.
    for (const MainEntry& e : MainEntries())
        if (e.parent == key && Openers().contains(e.key)) return true;
    return false;
}

// Only the value "N" hides the endorsement entries; an empty flag leaves them visible.
bool EntryVisible(const MainEntry& entry) { return !(entry.endorsement && AverbaFlag == "N"); }

// Letters are compared with case: "CST" grants 'S' but not 's'.
bool UserHasRight(QChar letter) { return letter.isNull() || UserRights.contains(letter); }

bool CheckRightOnOpen(QChar letter)
{
    if (UserHasRight(letter)) return true;
    platform::MsgBox(NotAuthorisedMessage());
    return false;
}

namespace {
bool HasRight(const MainEntry& entry) { return UserHasRight(entry.right); }
} // namespace

bool EntryEnabled(const MainEntry& entry) { return EntryVisible(entry) && EntryPlugged(entry.key) && HasRight(entry); }

bool OpenEntry(const QString& key, QWidget* owner)
{
    const MainEntry* entry = FindEntry(key);
    // An unknown, unplugged or hidden entry fails without a word; only a missing right shows the
    // message. The caller gets false either way.
    if (!entry || !Openers().contains(key) || !EntryVisible(*entry)) return false;
    if (!HasRight(*entry)) {
        platform::MsgBox(NotAuthorisedMessage());
        return false;
    }
    // The opener is copied out of the registry first, so it can plug or unplug entries, even its
    // own, while it runs without destroying the function being executed.
    const EntryOpener opener = Openers().value(key);
    opener(owner);
    return true;
}

} // namespace mainwin

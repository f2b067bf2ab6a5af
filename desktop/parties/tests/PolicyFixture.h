#pragma once
// The policy data tests' fixture: the registry's (an installed database of the kind under
// test as MainConnection, pt_BR settings, scripted boxes, the state reset), with this
// workstation named and helpers that add destinations and policy rows.

#include "PartiesFixture.h"
#include "Value.h"

#include <QDate>
#include <QStringList>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PolicyDbTest : public PartiesTest {
protected:
    void SetUp() override
    {
        PartiesTest::SetUp();
        if (IsSkipped()) return;
        mainwin::AverbaFlag = "S";
        mainwin::LocalComputerName = "CAIXA01";
    }

    void Insert(const QString& table, const QStringList& columns, const QList<platform::Value>& values)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << "?";
        Db().ExecuteNonQuery("insert into " + table + " (" + columns.join(", ") + ") values (" + marks.join(", ") + ")",
                             values);
    }
    void Destination(const QString& mailbox, const QString& name, const platform::Value& flag = QString())
    {
        Insert("destinos", {"de_cxpostal", "de_nome", "de_altera_apo"}, {mailbox, name, flag});
    }
    // A policy row: its status and further columns.
    void Policy(const QString& mailbox, const platform::Value& status, const QStringList& columns = {},
                const QList<platform::Value>& values = {})
    {
        Insert("tabapolices", QStringList{"apo_cxpostal", "apo_status"} + columns,
               QList<platform::Value>{mailbox, status} + values);
    }
    platform::Value Column(const QString& mailbox, const QString& column)
    {
        db::Recordset rs = Db().Execute("select " + column + " from tabapolices where apo_cxpostal = ?", {mailbox});
        return rs.Eof() ? platform::Value::Empty() : rs[0];
    }
    QString Text(const QString& mailbox, const QString& column)
    {
        const platform::Value v = Column(mailbox, column);
        return v.IsNull() ? QStringLiteral("<null>") : v.ToString();
    }
    // Takes a table away (and back) to make the statements on it fail. The file database
    // renames without rewriting its views, some of which name tables it never has.
    void RenameTable(const QString& from, const QString& to)
    {
        if (!OnPg()) Db().ExecuteNonQuery("pragma legacy_alter_table = on");
        Db().ExecuteNonQuery("alter table " + from + " rename to " + to);
    }
};

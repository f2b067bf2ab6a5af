#pragma once
// Fixed translations between the codes stored in the endorsement tables and the texts
// shown to users, and the three lookups in the code tables tabTipoDoc and tabTipoMov
// (on the connection given, or on MainConnection; a failing query raises db::Error to the
// caller).

#include <QHash>
#include <QString>

namespace db { class Connection; }

QString StateName(const QString& code);
QString CountryName(const QString& code);
QString TradeDirectionName(const QString& code);
QString CoverageName(const QString& code);
QString TransportModeName(const QString& code);
QString BranchLabel(const QString& code);
QString BranchName(const QString& code);
// The codes BranchName knows, each with its name (a code outside them shows as it is).
const QHash<QString, QString>& BranchNames();
QString BranchCode(const QString& name);
QString DocTypeDesc(db::Connection& connection, const QString& id);
QString MoveTypeDesc(db::Connection& connection, const QString& id);
QString DocTypeId(db::Connection& connection, const QString& description);
QString DocTypeDesc(const QString& id);
QString MoveTypeDesc(const QString& id);
QString DocTypeId(const QString& description);

// The two code tables read once, for a window that shows many rows (a handful of rows
// each): the same texts as DocTypeDesc and MoveTypeDesc give, without a query per call.
class CodeTableTexts {
public:
    // Reads tabTipoDoc and tabTipoMov; a failing query raises db::Error.
    static CodeTableTexts Read(db::Connection& connection);
    QString DocTypeDesc(const QString& id) const;
    QString MoveTypeDesc(const QString& id) const;
    // The ids read, each with its text (an id outside them shows as it is).
    const QHash<QString, QString>& DocTypes() const { return docs_; }
    const QHash<QString, QString>& MoveTypes() const { return moves_; }

private:
    QHash<QString, QString> docs_, moves_;
};

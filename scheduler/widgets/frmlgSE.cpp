#include "frmlgSE.h"

#include "Screen.h"

#include <QTextCursor>

namespace {
// The window's width and the places of its controls, in twips.
constexpr double kWidth = 7215;
constexpr double kCollapsedTop = 1695, kCollapsedHeight = 3285, kCollapsedButtons = 2100;
constexpr double kExpandedTop = 1000, kExpandedHeight = 6165, kExpandedButtons = 5100;
constexpr double kButtonWidth = 1815, kButtonHeight = 375;

bool WordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '"' || u == '$' ||
           u == '.' || u == '_';
}
} // namespace

int ErrorWordLength(const QString& sql, int pos) {
    if (pos < 1) return 0;
    int count = 0;
    for (qsizetype i = pos - 1; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == ' ') return count;
        if (!WordCharacter(c)) return std::max(count, 1);
        ++count;
    }
    return count;
}

frmlgSE::frmlgSE(QWidget* owner) : platform::Form(owner) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    SetCaption(QStringLiteral("Server Error"));
    const auto label = [this](double left, double top, double width, double height) {
        auto* l = new QLabel(this);
        platform::SetGeometryTwips(l, left, top, width, height);
        return l;
    };
    lblLoc = label(120, 120, 1695, 255);
    lblErrNumber = label(120, 480, 1695, 255);
    lblErrTxt = label(120, 840, 1695, 255);
    lblLocation = label(1920, 120, 5055, 255);
    lblErrNum = label(1920, 480, 5055, 255);
    lblErrText = label(1920, 840, 5055, 1095);
    lblErrText->setWordWrap(true);
    lblErrText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSQLStmt = label(120, 2100, 6855, 255);
    lblSQLStmt->setText(QString::fromUtf8("Instrução SQL:"));
    txtSql = new QPlainTextEdit(this);
    platform::SetGeometryTwips(txtSql, 120, 2400, 6855, 2520);
    txtSql->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblSQLStmt->hide();
    txtSql->hide();
    cmd_VerSQL = new QPushButton(this);
    cmd_Retry = new QPushButton(QStringLiteral("&Tenta Novamente"), this);
    cmd_Cancel = new QPushButton(QStringLiteral("&Cancela"), this);
    SetDefaultButton(cmd_Retry);
    SetCancelButton(cmd_Cancel);
    PlaceButtons(kCollapsedButtons);
    connect(cmd_VerSQL, &QPushButton::clicked, this, &frmlgSE::cmd_VerSQL_Click);
    connect(cmd_Retry, &QPushButton::clicked, this, &frmlgSE::cmd_Retry_Click);
    connect(cmd_Cancel, &QPushButton::clicked, this, &frmlgSE::cmd_Cancel_Click);
    Move(Left(), kCollapsedTop, kWidth, kCollapsedHeight);
    setFixedSize(size());
}

void frmlgSE::PlaceButtons(double topTwips) {
    platform::SetGeometryTwips(cmd_VerSQL, 120, topTwips, kButtonWidth, kButtonHeight);
    platform::SetGeometryTwips(cmd_Retry, kWidth - 2 * kButtonWidth - 360, topTwips, kButtonWidth, kButtonHeight);
    platform::SetGeometryTwips(cmd_Cancel, kWidth - kButtonWidth - 240, topTwips, kButtonWidth, kButtonHeight);
}

void frmlgSE::Form_Load() {
    lblLoc->setText(QStringLiteral("Local:"));
    lblErrNumber->setText(QString::fromUtf8("Número do erro:"));
    lblErrTxt->setText(QStringLiteral("Texto do erro:"));
    cmd_VerSQL->setText(QStringLiteral("SQL >>"));
    CenterOnScreen();
}

void frmlgSE::Form_Activate() { cmd_VerSQL->setVisible(!txtSql->toPlainText().isEmpty()); }

void frmlgSE::cmd_VerSQL_Click() {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (txtSql->isVisible()) {
        Move(Left(), kCollapsedTop, kWidth, kCollapsedHeight);
        PlaceButtons(kCollapsedButtons);
        cmd_VerSQL->setText(QStringLiteral("SQL >>"));
        lblSQLStmt->hide();
        txtSql->hide();
    } else {
        Move(Left(), kExpandedTop, kWidth, kExpandedHeight);
        PlaceButtons(kExpandedButtons);
        cmd_VerSQL->setText(QStringLiteral("SQL <<"));
        lblSQLStmt->show();
        txtSql->show();
        if (mintPos >= 1) {
            const QString sql = txtSql->toPlainText();
            const int start = std::min<int>(mintPos - 1, int(sql.size()));
            QTextCursor cursor(txtSql->document());
            cursor.setPosition(start);
            cursor.setPosition(start + std::min<int>(ErrorWordLength(sql, mintPos), int(sql.size()) - start),
                               QTextCursor::KeepAnchor);
            txtSql->setTextCursor(cursor);
            txtSql->setFocus();
        }
    }
    setFixedSize(size());
}

void frmlgSE::cmd_Retry_Click() { Unload(); }

void frmlgSE::cmd_Cancel_Click() {
    HideForm();
    Unload();
}

#pragma once
// The service's installation data (subject containing "PROTINS"): a small text file in
// INBOX of key=value lines (terminal, cgc, fantasia, data, hora) naming the company that
// this installation averbs for. The company is registered as an insured party when it is
// not yet (RegisterInsuredParty), and the matched row's sg_averba_desde gets the date and
// the time ("dd/mm/yyyy hh:mm"). A date that is no valid dd/mm/yyyy is taken from the
// subject's last ten characters (day, month) with the current year; when that fails too
// the file stays and the result is false.

#include <QString>

bool atualprotinst(const QString& file, const QString& subject);

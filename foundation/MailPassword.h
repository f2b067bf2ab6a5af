#pragma once
// The protection of the mail password stored in the parameters row (pa_email_senha): the
// value is sealed with AES-256-GCM under a key kept outside the database, in an owner-only
// file that the MAILKEYFILE setting names (made on first use), and stored as the marker
// "MVENC1:" and base64 of nonce, cipher text and tag. A stored value without the marker is
// a password in the clear, as earlier versions stored it, and is used as it is. The
// scheduler's alert mail and the main program's mail settings use this one pair.

#include <QString>
#include <optional>

inline constexpr const char* kMailPasswordMarker = "MVENC1:";

// The value to store for a password (an empty password stays empty). Raises AppError when
// the key file cannot be read or made.
QString ProtectMailPassword(const QString& password);

// The password of a stored value; std::nullopt (and the reason in *error) when a marked
// value cannot be opened (no key file, another key, a damaged value).
std::optional<QString> RecoverMailPassword(const QString& stored, QString* error = nullptr);

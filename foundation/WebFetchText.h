#pragma once
// The HTTP fetch of the main program and the scheduler: the body of a GET of the URL
// through the proxy of proxy.ini (in the program folder), as Windows-1252 text.

#include <QString>

// The body of the answer (whatever its HTTP status); an empty text when no answer came.
// Connect and stall time-outs of 5 seconds, as the download library's.
QString WebFetchText(const QString& url);

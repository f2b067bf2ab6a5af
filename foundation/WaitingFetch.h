#pragma once
// The waiting fetch of the main program and the scheduler: a GET of the URL through the
// download library (libWebFetch2.so of the program folder, loaded at the first call),
// shown behind the waiting window frmCNX (widgets/frmCNX.h) once a windowed program
// installs it. A missing library reaches the caller as webfetch::LibraryError.

#include <QString>
#include <functional>

// The waiting fetch without a window: the download library's answer (its whole 32-bit
// length) behind one blank, or an empty text when it gave nothing.
QString LibraryFetch(const QString& url);

// How the waiting fetch is made: the waiting window's WebFetchData, unloading the window
// afterwards, once the window library installs it (UseWaitingWindow); LibraryFetch until
// then (and when there is no display). Empty restores LibraryFetch; returns the one it
// replaced.
using WaitingFetchHandler = std::function<QString(const QString& url)>;
WaitingFetchHandler SetWaitingFetch(WaitingFetchHandler handler);
QString WaitingFetch(const QString& url);

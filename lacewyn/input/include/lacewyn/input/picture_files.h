#pragma once
// The program's doors for picture files: reading through the codec loader, Qt's plain formats
// or imgxio, and saving through the save dialog and imgxio.
#include <imgxio/imgxio.h>

#include <QString>

class QWidget;

// 0 go on, 1 removable drive (go on), 2 no such drive (give up without a message).
int CheckFileDrive(const QString &path);

// True when the file decodes into one of the plain formats read without imgxio.
bool IsGdiplusImageFile(const QString &path);

// Non-zero when the picture went into the sink. `accepted` is a set of WATYPE codes; the last two
// arguments go unchanged to imgxio.
int ReadImageFile(CAbstractReadWA *sink, QWidget *window, const QString &path, int accepted,
                  CProgress *progress, char **passThrough, int passThroughValue);

// Asks for a name and format, then writes; 0 when the user cancels. `path` receives the chosen name.
int WriteImageFile(const CAbstractWriteWA *source, QWidget *window, QString &path, int *resultSlot,
                   CProgress *progress, char **passThrough, int passThroughValue);
// The write of WriteImageFile once the name is known.
int WriteImageFileTo(const CAbstractWriteWA *source, QWidget *window, const QString &path, int *resultSlot,
                     CProgress *progress, char **passThrough, int passThroughValue);

// The save and open dialogs; true with the chosen full path in `path`.
bool AskSaveImageFile(QString &path, QWidget *parent = nullptr);
bool AskOpenImageFile(QString &path, QWidget *parent = nullptr);

#pragma once
// The document's print commands: "P&rint Setup...", "Print &Brand...", "Print to &File..." and
// "Pr&int Color Key to File...". What they need of the windows around them (running a dialog,
// writing a picture, printing through the view) comes through a host.
#include <QImage>
#include <QString>

class QDialog;

namespace lacewyn {

class CLacewyn40Doc;

class PrintCommandHost {
public:
    virtual ~PrintCommandHost() = default;
    // Runs the dialog modally; true after OK.
    virtual bool RunDialog(QDialog &dialog) = 0;
    // Asks for a file name and format and writes the picture; false when cancelled or failed.
    virtual bool WriteImageFile(const QImage &image) = 0;
    // Prints the brand's colour list through the document's view.
    virtual void PrintBrand(const QString &brandPath) = 0;
};

class PrintCommands {
public:
    PrintCommands(CLacewyn40Doc &doc, PrintCommandHost &host) : doc_(doc), host_(host) {}
    void OnPrintSetup();
    void OnPrintBrand();
    void OnPrintToFile();
    void OnPrintColorKeyToFile();

private:
    void WritePicture(const QImage &image);
    CLacewyn40Doc &doc_;
    PrintCommandHost &host_;
};

} // namespace lacewyn

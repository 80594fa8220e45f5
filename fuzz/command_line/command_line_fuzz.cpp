// The program's command line comes from outside: any bytes, split at NUL into arguments, must
// parse into one action, and the file named is one of the arguments.
#include <lacewyn/startup/command_line.h>

#include <QStringList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QStringList arguments;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const QByteArray &part : bytes.split('\0'))
        arguments.push_back(QString::fromUtf8(part));
    const lacewyn::CommandLine line = lacewyn::ParseCommandLine(arguments);
    if (!line.file.isEmpty() && !arguments.contains(line.file))
        std::abort();
    (void)lacewyn::IsProjectPath(line.file);
    return 0;
}

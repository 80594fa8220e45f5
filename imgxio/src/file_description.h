#pragma once
// A picture file opened for describing, with its reader loaded for as long as the description is
// in use: the Image Info dialog's Details button calls back into the reader.
#include "converter_library.h"
#include "errors.h"
#include "file_stream.h"

#include <imgxio/convert.h>

#include <string>

class QWidget;

namespace imgxio {

class Registry;

// A failure with the name its message names and whether the loaded converter texts it.
struct DescribeFailure {
    Failure failure;
    std::string name;
    bool byConverter = false;
};

class FileDescription {
public:
    explicit FileDescription(const Registry &registry);
    // Opens the file, chooses its reader, loads it and counts the images. False with `why` set.
    bool Open(const std::string &path, DescribeFailure &why);
    int Count() const { return count_; }
    bool FirstOnly() const { return firstOnly_ != 0; }
    // Clears the record's imgxio fields, sets count and index, then lets the reader describe
    // `image`. The title is the caller's.
    bool Describe(int image, ConvImageInfo &info, DescribeFailure &why);
    // The reader's detail view; its result code (18 when it has none).
    int ShowDetails(QWidget *owner, ConvImageInfo &info);
    void *Converter() const { return library_.Handle(); }

private:
    const Registry &registry_;
    CImExp_FileStream stream_;
    ConverterLibrary library_;
    std::string converterPath_;
    int count_ = 1;
    int firstOnly_ = 0;
};

} // namespace imgxio

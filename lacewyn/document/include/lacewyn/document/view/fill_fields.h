#pragma once
// String-table texts with "%d" and "%s" fields, filled in one pass so that a filled-in value
// (a name holding "%1" or "%s") is never read as a field itself.
#include <QString>

#include <initializer_list>

namespace lacewyn {

// Each "%d" or "%s" takes the next value; "%%" is one "%"; fields beyond the values stay as they are.
QString FillFields(const QString &format, std::initializer_list<QString> values);

} // namespace lacewyn

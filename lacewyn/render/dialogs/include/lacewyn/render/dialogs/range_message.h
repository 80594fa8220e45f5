#pragma once
// The framework's message for a number outside its field's range.
#include <QLineEdit>

#include <optional>

namespace lacewyn {

// The field's integer when it lies in [low, high]; otherwise shows the range message, puts the
// focus on the field and answers nullopt.
std::optional<int> CheckedInteger(QLineEdit *field, int low, int high);

} // namespace lacewyn

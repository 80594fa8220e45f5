#pragma once
// kvblit's own texts, by their numbers.
#include <QString>

namespace kvblit {

// Depth names are 511 + n (n = 1 to 16), dithering names 528 + code, results 568 to 574; an
// unknown number answers an empty text.
QString KvblitString(int id);

} // namespace kvblit

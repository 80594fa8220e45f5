#pragma once
// The two exception families of the transform library, thrown by value.
#include <kvxform/export.h>

class KVXFORM_API xfexcept {};
class KVXFORM_API xfbadparams : public xfexcept {};
class KVXFORM_API xfbadformat : public xfexcept {};
class KVXFORM_API xfsrcdstdiffmt : public xfexcept {};
class KVXFORM_API xfzerodivide : public xfexcept {};
class KVXFORM_API xfbadnumber : public xfexcept {};

// Overflow of the checked 32-bit arithmetic; unrelated to xfexcept on purpose.
class KVXFORM_API xfol_overflow {};
class KVXFORM_API xfol_castoverflow : public xfol_overflow {};
class KVXFORM_API xfol_addoverflow : public xfol_overflow {};
class KVXFORM_API xfol_unaryminusoverflow : public xfol_overflow {};

#include <kvxform/planes.h>

// Out of line so the tables and type information of the interfaces live in this library.
KVXFREADPLANEDATA::~KVXFREADPLANEDATA() = default;
KVXFPLANEDATA::~KVXFPLANEDATA() = default;
KVXFPLANE::~KVXFPLANE() = default;
KVXFPLANESITE::~KVXFPLANESITE() = default;
KV_ABORT::~KV_ABORT() = default;

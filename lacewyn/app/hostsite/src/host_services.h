#pragma once
// The services and application interfaces of the site: progress, profile, program name and
// windows.
#include <kvapi.h>

namespace lacewyn {

const KV_HOSTAPP_TABLE &HostAppTable();
const KV_HOSTSERVICES_TABLE &HostServicesTable();

} // namespace lacewyn

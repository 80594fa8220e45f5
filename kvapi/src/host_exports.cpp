// Exports that forward to one host callback with their arguments unchanged.
#include <kvapi.h>

extern "C" {

KVAPI_API int VXGetHostName(KV_SITE *site, char *buffer, int size) {
    return site->app->table->GetHostName(site->app, buffer, size);
}

KVAPI_API void *VXGetInstance(KV_SITE *site) {
    return site->app->table->GetInstance(site->app);
}

KVAPI_API QWidget *VXGetMainWnd(KV_SITE *site) {
    return site->app->table->GetMainWnd(site->app);
}

KVAPI_API int VXGetProfileInt(KV_SITE *site, const char *section, const char *key, int fallback) {
    return site->services->table->GetProfileInt(site->services, section, key, fallback);
}

KVAPI_API int VXGetProfileString(KV_SITE *site, const char *section, const char *key, const char *fallback,
                                 char *buffer, int size) {
    return site->services->table->GetProfileString(site->services, section, key, fallback, buffer, size);
}

KVAPI_API int VXWriteProfileInt(KV_SITE *site, const char *section, const char *key, int value) {
    return site->services->table->WriteProfileInt(site->services, section, key, value);
}

KVAPI_API int VXWriteProfileString(KV_SITE *site, const char *section, const char *key, const char *text) {
    return site->services->table->WriteProfileString(site->services, section, key, text);
}
}

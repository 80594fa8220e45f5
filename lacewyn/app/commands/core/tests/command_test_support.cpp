/*
 * Registers the application environment with GoogleTest during static initialisation, before tests
 * run.
 */
#include "testing/fusion_application.h"

namespace {

[[maybe_unused]] testing::Environment *const g_environment = testing::AddGlobalTestEnvironment(
    new lacewyn::test::FusionApplicationEnvironment("lacewyn_command_table_tests"));

} // namespace

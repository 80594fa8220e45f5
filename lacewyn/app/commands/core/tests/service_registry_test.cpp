/*
 * Checks that a service is found only under the type name and key it was provided with, that
 * withdrawing it releases it, and that gates follow the registry. A gate given to a command table
 * asks the registry anew each time, so a command registered before its service arrives starts to
 * work without another registration.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/service_registry.h>

#include <QAction>

#include <gtest/gtest.h>

#include <memory>

namespace lacewyn {
namespace {

struct FakeOperation {
    // The registry files the type under this string, which is also the name HasNamed takes.
    static constexpr const char *kServiceName = "test-operation";
    int applied = 0;
};

struct OtherService {
    static constexpr const char *kServiceName = "test-other";
};

TEST(ServiceRegistry, FindsWhatWasProvidedUnderItsKeyOnly) {
    ServiceRegistry registry;
    auto sharpen = std::make_shared<FakeOperation>();
    registry.Provide(sharpen, "sharpen");

    EXPECT_EQ(registry.Find<FakeOperation>("sharpen"), sharpen.get());
    EXPECT_FALSE(registry.Has<FakeOperation>("smooth"));
    EXPECT_FALSE(registry.Has<FakeOperation>());
    // The key matches but the service name differs, so nothing is found.
    EXPECT_FALSE(registry.Has<OtherService>("sharpen"));
}

TEST(ServiceRegistry, WithdrawnServiceIsAbsentAndReleased) {
    ServiceRegistry registry;
    auto service = std::make_shared<OtherService>();
    // A weak pointer keeps nothing alive. Once service has moved into the registry, its expiry
    // proves that Withdraw dropped the last owner.
    std::weak_ptr<OtherService> watch = service;
    registry.Provide(std::move(service));
    ASSERT_TRUE(registry.Has<OtherService>());

    registry.Withdraw<OtherService>();
    EXPECT_FALSE(registry.Has<OtherService>());
    EXPECT_TRUE(watch.expired());
}

TEST(ServiceRegistry, GateDisablesTheCommandUntilTheServiceArrives) {
    ServiceRegistry registry;
    CommandTable table;
    int ran = 0;
    // The gate refers back to the registry, which is declared before the table and so outlives it.
    table.Register(kSavePictureAs, {.run = [&](int) { ++ran; }, .service = registry.GateFor<OtherService>()});

    EXPECT_FALSE(table.State(kSavePictureAs).enabled);
    EXPECT_FALSE(table.Run(kSavePictureAs));
    EXPECT_EQ(ran, 0);

    registry.Provide(std::make_shared<OtherService>());
    EXPECT_TRUE(table.State(kSavePictureAs).enabled);
    EXPECT_TRUE(table.Run(kSavePictureAs));
    EXPECT_EQ(ran, 1);
}

TEST(ServiceRegistry, RemembersEveryServiceAGateWasMadeFor) {
    ServiceRegistry registry;
    const CommandRow::Gate sharpen = registry.GateFor<FakeOperation>("sharpen");
    const CommandRow::Gate other = registry.GateFor<OtherService>();
    registry.Provide(std::make_shared<OtherService>());

    // Making a gate is what records a service, so both are listed although only one was provided;
    // HasNamed tells which is there.
    const std::set<ServiceRegistry::Key> expected{{"test-operation", "sharpen"}, {"test-other", ""}};
    EXPECT_EQ(registry.GatedServices(), expected);
    EXPECT_FALSE(registry.HasNamed("test-operation", "sharpen"));
    EXPECT_TRUE(registry.HasNamed("test-other"));
}

} // namespace
} // namespace lacewyn

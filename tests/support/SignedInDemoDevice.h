#pragma once

#include "platform/core/AuditConstants.h"
#include "support/EnrolmentDevice.h"
#include "support/TestStorage.h"
#include "support/WidgetTestSupport.h"

#include <QSize>
#include <QTest>

#include <functional>
#include <memory>

namespace qtx::test {

// A device activated against the stand-in services and signed in as the
// demo auditor, holding the demo data of its first synchronisation: what the
// flow tests that start on the demo data share. The screens a test needs
// beyond the enrolment's are registered before the device is activated.
struct SignedInDemoDevice {
    std::unique_ptr<TestStorage> storage;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<SyncServices> services;
    std::unique_ptr<EnrolmentDevice> device;

    // From initTestCase; a failure is the test's, and leaves the device unfinished.
    void start(QSize size = {1024, 768}, const std::function<void(EnrolmentDevice &)> &registerScreens = {})
    {
        using namespace Qt::StringLiterals;
        useApplicationStyles(160);
        NorvanHolder::resetForTesting();
        AuditConstants::resetDeviceState();
        ResourceManager::instance().setLocaleChain({u"en_US"_s});
        storage = std::make_unique<TestStorage>();
        QString error;
        QVERIFY2(startStandIns(server, services, &error), qPrintable(error));
        device = std::make_unique<EnrolmentDevice>(
            storage->path(), DeviceOptions{.pinIterations = 2000}, DeviceStart{.size = size});
        if (registerScreens)
            registerScreens(*device);
        activate(*device, u"ZRV-DEMO-2024"_s);
        if (QTest::currentTestFailed())
            return;
        logInAndSetPin(*device, u"jdoe"_s, u"Audit-2024"_s, u"Ab12"_s);
    }

    // From cleanupTestCase: the device first, then what it spoke to.
    void stop()
    {
        device.reset();
        services.reset();
        server.reset();
        storage.reset();
        NorvanHolder::resetForTesting();
    }
};

} // namespace qtx::test

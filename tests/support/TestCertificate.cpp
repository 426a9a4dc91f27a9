#include "TestCertificate.h"

#include "SelfSignedCertificate.h"

TestCertificate TestCertificate::generate()
{
    // The same generator the sandbox's log server uses: EC P-256, 127.0.0.1 and localhost.
    const auto made = SelfSignedCertificate::generate({QStringLiteral("localhost")},
                                                      {QHostAddress(QHostAddress::LocalHost)}, 7);
    if (!made)
        return TestCertificate();
    return TestCertificate{made->certificate, made->privateKey};
}

const TestCertificate &TestCertificate::shared()
{
    static const TestCertificate instance = generate();
    return instance;
}

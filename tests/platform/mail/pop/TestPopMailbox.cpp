#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "runtime/EventGate.h"
#include "tests/platform/mail/pop/PopRecorder.h"
#include "tests/platform/net/ScriptedServer.h"

using namespace vandrel;

namespace {

constexpr int longestWait = 60'000;

const QString ended = QStringLiteral("Disconnected True");

using Script = ScriptedServer::Script;

Script operator+(Script script, const Script &more)
{
    script.insert(script.end(), more.begin(), more.end());
    return script;
}

// From the greeting to the answer to STAT, for a server of the old kind.
Script login(const QByteArray &stat = "3 600")
{
    return {say("+OK ready\r\n"), hear("CAPA"),   say("-ERR what\r\n"),
            hear("USER vandrel"), say("+OK\r\n"), hear("PASS s3cret"),
            say("+OK in\r\n"),    hear("STAT"),   say("+OK " + stat + "\r\n")};
}

Script quit()
{
    return {hear("QUIT"), say("+OK bye\r\n"), hangUp()};
}

QByteArray mail(const QByteArray &subject, const QByteArray &body = "Hello.\r\n")
{
    return "From: Joe <joe@example.org>\r\nSubject: " + subject + "\r\n\r\n" + body;
}

Script message(int number, const QByteArray &octets)
{
    return {hear("RETR " + QByteArray::number(number)), say("+OK here it is\r\n" + octets + ".\r\n")};
}

PopLimits shortLimits()
{
    PopLimits limits;
    limits.connection.idle = 300;
    limits.connection.connecting = 300;
    limits.endingTransfer = 300;
    return limits;
}

QString addressOf(const ScriptedServer &server)
{
    return u"127.0.0.1:%1"_qs.arg(server.serverPort());
}

/// A control and the scripted server it talks to.
struct Session {
    explicit Session(Script script, const PopLimits &limits = {}) : server(std::move(script)), pop(limits) { }

    void logIn() { pop.logIn(addressOf(server)); }
    bool isAsExpected() const { return server.mismatch().isEmpty() && server.connections() == 1; }

    ScriptedServer server;
    PopRecorder pop;
};

} // namespace

class TestPopMailbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void aSessionFromBeginningToEnd();
    void anEmptyMailbox();
    void operationsAreCarriedOutInOrder();
    void falseDoesNothing();
    void largeNumbersAreClamped();
    void valuesAreTakenWhenAsked();
    void userAndPasswordInTheAddress();

    void loginsThatFail_data();
    void loginsThatFail();
    void waysToLogIn_data();
    void waysToLogIn();
    void refusedWaysAreNotFollowedByWeakerOnes();
    void loginsThatCannotBeSent_data();
    void loginsThatCannotBeSent();
    void thePasswordIsNeverShown();
    void theStatusSaysWhatIsNotEncrypted();
    void connectedAlready();

    void encryptionIsUsedWhenOffered();
    void encryptionIsNotGivenUp();
    void textBehindTheAgreementEndsTheSession();
    void theWrongName();

    void numbersOutsideAreRefusedHere();
    void withoutAConnection();
    void aRefusedRetrieval();
    void aRefusedDeletionCommitsNothing();
    void mailInPieces();
    void mailWithLoneLineFeeds();
    void largeMailGoesThroughAFile();
    void anEndlessMailEndsTheSession();

    void listingWithHeaders_data();
    void listingWithHeaders();
    void listingWithoutHeaders_data();
    void listingWithoutHeaders();
    void fiveThousandMessages();
    void oddListings();

    void theEndOfTheConnection_data();
    void theEndOfTheConnection();
    void droppedWhileNothingIsAsked();
    void oddAnswers_data();
    void oddAnswers();
    void silenceEndsTheSession_data();
    void silenceEndsTheSession();
    void noQuitWithoutDisconnect();

    void disconnectWithoutAConnection();
    void disconnectWhileConnecting();
    void disconnectDuringATransfer();
    void disconnectDuringATransferKeepsDeletions();
    void disconnectDuringAnEndlessTransfer();
    void disconnectDuringAListing();
    void disconnectTwice();
    void queuedDeletionsComeBeforeTheEnd();
    void unansweredQuit_data();
    void unansweredQuit();
    void connectAgainAfterDisconnect();

    void eventsWaitForMessageBoxes();
    void destroyedInEveryEvent_data();
    void destroyedInEveryEvent();
    void destroyedInAnyPhase_data();
    void destroyedInAnyPhase();

private:
    std::unique_ptr<TestCertificates> m_certificates;
};

void TestPopMailbox::initTestCase()
{
    m_certificates = std::make_unique<TestCertificates>();
    QVERIFY2(m_certificates->isUsable(), qPrintable(m_certificates->problem()));
}

void TestPopMailbox::cleanupTestCase()
{
    m_certificates.reset();
}

// --- The usual course -------------------------------------------------------------------------------------------

void TestPopMailbox::aSessionFromBeginningToEnd()
{
    Session session(login() + message(2, mail("Two")) + Script{hear("DELE 2"), say("+OK deleted\r\n")}
                    + quit());
    PopRecorder &pop = session.pop;
    session.logIn();
    QVERIFY(pop.events.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(u"HasMail True"_qs), longestWait);
    QCOMPARE(pop.events,
             (QStringList{u"Busy True"_qs, u"LoggedIn True"_qs, u"MailboxStat 3 600"_qs, u"Busy False"_qs,
                          u"HasMail True"_qs}));
    QCOMPARE(pop.mailbox->MailCount(), std::int16_t(3));

    pop.events.clear();
    pop.retrieve(2);
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(u"Busy False"_qs), longestWait);
    QCOMPARE(pop.events,
             (QStringList{u"Busy True"_qs, u"MailText"_qs, u"MailDownloaded True"_qs, u"Busy False"_qs}));
    QVERIFY(pop.mails.first().contains(u"Subject: Two") && pop.mails.first().contains(u"Hello."));

    pop.events.clear();
    pop.remove(2);
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(u"Busy False"_qs), longestWait);
    QCOMPARE(pop.events, (QStringList{u"Busy True"_qs, u"MailDeleted 2"_qs, u"Busy False"_qs}));
    QVERIFY(pop.hasStatus(u"final at \"Disconnect\""_qs));

    pop.events.clear();
    pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QCOMPARE(pop.events, QStringList{ended});
    QCOMPARE(pop.mailbox->MailCount(), std::int16_t(0));
    QVERIFY(pop.hasStatus(u"1 deleted message(s) are gone"_qs));
    QVERIFY2(session.isAsExpected(), session.server.mismatch().constData());
}

void TestPopMailbox::anEmptyMailbox()
{
    Session session(login("0 0") + quit());
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"NoMail 0"_qs), longestWait);
    QCOMPARE(session.pop.events,
             (QStringList{u"Busy True"_qs, u"LoggedIn True"_qs, u"MailboxStat 0 0"_qs, u"Busy False"_qs,
                          u"NoMail 0"_qs}));
    session.pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::operationsAreCarriedOutInOrder()
{
    Session session(login() + message(1, mail("One")) + Script{hear("DELE 1"), say("+OK\r\n")}
                    + message(3, mail("Three")) + message(2, mail("Two")));
    PopRecorder &pop = session.pop;
    session.logIn();
    pop.retrieve(1);
    pop.remove(1);
    pop.retrieve(3);
    pop.retrieve(2);
    QTRY_COMPARE_WITH_TIMEOUT(pop.mails.size(), 3, longestWait);
    QVERIFY(pop.mails.at(0).contains(u"One") && pop.mails.at(1).contains(u"Three")
            && pop.mails.at(2).contains(u"Two"));
    QCOMPARE(pop.count(u"MailDeleted 1"_qs), 1);
    QVERIFY(pop.errors.isEmpty());
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::falseDoesNothing()
{
    Session session(login());
    POPMail &control = *session.pop.mailbox;
    control.setPOPServer(addressOf(session.server));
    control.setConnectNow(false);
    control.setDisconnectNow(false);
    control.setRetrieveNow(false);
    control.setListNow(false);
    control.setDeleteNow(false);
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"HasMail True"_qs), longestWait);
    QCOMPARE(session.pop.count(u"Busy True"_qs), 1);
    QVERIFY(session.pop.errors.isEmpty());
}

void TestPopMailbox::largeNumbersAreClamped()
{
    Session session(login("40000 9223372036854775808"));
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"HasMail True"_qs), longestWait);
    QVERIFY(session.pop.has(u"MailboxStat 32767 2147483647"_qs));
    QVERIFY(session.pop.hasStatus(u"40000 messages"_qs));
    QCOMPARE(session.pop.mailbox->MailCount(), std::int16_t(32767));
}

void TestPopMailbox::valuesAreTakenWhenAsked()
{
    Session session(login() + message(2, mail("Two")));
    PopRecorder &pop = session.pop;
    session.logIn();
    pop.mailbox->setPOPServer(u"elsewhere.invalid"_qs);
    pop.mailbox->setPOPUser(u"somebody"_qs);
    pop.mailbox->setPOPPassword(u"else"_qs);
    pop.retrieve(2);
    pop.mailbox->setMailNumber(3);
    QTRY_COMPARE_WITH_TIMEOUT(pop.mails.size(), 1, longestWait);
    QCOMPARE(pop.mailbox->MailNumber(), std::int16_t(3));
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::userAndPasswordInTheAddress()
{
    ScriptedServer server(login());
    PopRecorder pop;
    pop.logIn(u"pop3://vandrel:s3cr%65t@127.0.0.1:%1/"_qs.arg(server.serverPort()), QString(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(u"LoggedIn True"_qs), longestWait);
    QVERIFY(server.mismatch().isEmpty());
}

// --- Logging in -------------------------------------------------------------------------------------------------

void TestPopMailbox::loginsThatFail_data()
{
    QTest::addColumn<QByteArray>("failing");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("code");
    QTest::newRow("the greeting") << QByteArray("-ERR too many connections") << u"too many connections"_qs
                                  << 1;
    QTest::newRow("the user") << QByteArray("USER") << u"no such user"_qs << 1;
    QTest::newRow("the password") << QByteArray("PASS") << u"no such user"_qs << 1;
    QTest::newRow("STAT") << QByteArray("STAT") << u"no such user"_qs << 1;
    QTest::newRow("STAT without numbers") << QByteArray("+OK many") << u"many"_qs << 0;
    QTest::newRow("STAT below nothing") << QByteArray("+OK -1 5") << u"-1 5"_qs << 0;
}

void TestPopMailbox::loginsThatFail()
{
    QFETCH(QByteArray, failing);
    QFETCH(QString, said);
    QFETCH(int, code);
    Script script = login();
    if (failing.startsWith("-ERR")) {
        script = {say(failing + "\r\n")};
    } else if (failing.startsWith("+OK")) {
        script.back() = say(failing + "\r\n");
    } else {
        for (std::size_t i = 0; i + 1 < script.size(); ++i) {
            if (script.at(i).kind == ServerStep::Kind::Hear && script.at(i).octets.startsWith(failing)) {
                script.at(i + 1) = say("-ERR no such user\r\n");
                script.resize(i + 2);
            }
        }
    }
    Session session(script);
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QCOMPARE(session.pop.events,
             (QStringList{u"Busy True"_qs, u"LoggedIn False"_qs, u"Busy False"_qs,
                          u"Error True %1"_qs.arg(code), ended}));
    QVERIFY2(session.pop.errors.first().contains(said), qPrintable(session.pop.errors.first()));
    QVERIFY(session.pop.errors.first().contains(u"127.0.0.1"));
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::waysToLogIn_data()
{
    QTest::addColumn<QByteArray>("capabilities");
    QTest::addColumn<QByteArray>("greeting");
    QTest::addColumn<QByteArrayList>("heard");
    const QByteArray plain = QByteArray("\0vandrel\0s3cret", 15).toBase64();
    QTest::newRow("PLAIN") << QByteArray("SASL PLAIN\r\nUSER") << QByteArray("ready")
                           << QByteArrayList{"AUTH PLAIN", plain};
    QTest::newRow("LOGIN") << QByteArray("SASL LOGIN") << QByteArray("ready")
                           << QByteArrayList{"AUTH LOGIN", QByteArray("vandrel").toBase64(),
                                             QByteArray("s3cret").toBase64()};
    QTest::newRow("CRAM-MD5") << QByteArray("SASL PLAIN CRAM-MD5") << QByteArray("ready <1@2>")
                              << QByteArrayList{"AUTH CRAM-MD5", ""};
    QTest::newRow("APOP") << QByteArray("SASL PLAIN\r\nUSER") << QByteArray("ready <1@2>")
                          << QByteArrayList{"APOP vandrel "};
    QTest::newRow("USER") << QByteArray("USER") << QByteArray("ready")
                          << QByteArrayList{"USER vandrel", "PASS s3cret"};
}

void TestPopMailbox::waysToLogIn()
{
    QFETCH(QByteArray, capabilities);
    QFETCH(QByteArray, greeting);
    QFETCH(QByteArrayList, heard);
    Script script{say("+OK " + greeting + "\r\n"), hear("CAPA"), say("+OK\r\n" + capabilities + "\r\n.\r\n")};
    for (qsizetype i = 0; i < heard.size(); ++i) {
        const bool last = i + 1 == heard.size();
        script.push_back(hear(heard.at(i)));
        script.push_back(say(last ? "+OK in\r\n" : heard.at(i).startsWith("USER") ? "+OK\r\n" : "+ \r\n"));
    }
    Session session(script + Script{hear("STAT"), say("+OK 1 1\r\n")});
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"HasMail True"_qs), longestWait);
    QVERIFY2(session.isAsExpected(), session.server.mismatch().constData());
}

void TestPopMailbox::refusedWaysAreNotFollowedByWeakerOnes()
{
    Session session({say("+OK ready <1@2>\r\n"), hear("CAPA"),
                     say("+OK\r\nUSER\r\nSASL PLAIN LOGIN CRAM-MD5\r\n.\r\n"), hear("AUTH CRAM-MD5"),
                     say("-ERR not today\r\n"), hear("anything")});
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
    QCOMPARE(session.server.heard(), (QByteArrayList{"CAPA", "AUTH CRAM-MD5"}));
}

void TestPopMailbox::loginsThatCannotBeSent_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("no server") << QString() << u"joe"_qs << u"pw"_qs;
    QTest::newRow("no address") << u"a b"_qs << u"joe"_qs << u"pw"_qs;
    QTest::newRow("another scheme") << u"imap://localhost"_qs << u"joe"_qs << u"pw"_qs;
    QTest::newRow("a line break in the user") << u"localhost"_qs << u"joe\r\nDELE 1"_qs << u"pw"_qs;
    QTest::newRow("a line break in the password") << u"localhost"_qs << u"joe"_qs << u"pw\nDELE 1"_qs;
    QTest::newRow("a NUL in the password")
        << u"localhost"_qs << u"joe"_qs << QString(u"p%1"_qs).arg(QChar(0));
}

void TestPopMailbox::loginsThatCannotBeSent()
{
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);
    PopRecorder pop;
    pop.logIn(server, user, password);
    QVERIFY(pop.events.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QCOMPARE(
        pop.events,
        (QStringList{u"Busy True"_qs, u"LoggedIn False"_qs, u"Busy False"_qs, u"Error True 0"_qs, ended}));
    QVERIFY(!pop.errors.first().isEmpty());
}

void TestPopMailbox::thePasswordIsNeverShown()
{
    for (const QByteArray &answer :
         {QByteArray("+OK in"), QByteArray("-ERR wrong"), QByteArray("nonsense")}) {
        Script script = login();
        script.at(6) = say(answer + "\r\n");
        Session session(script + quit());
        session.logIn();
        session.pop.mailbox->setListNow(true);
        QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"HasMail True"_qs) || session.pop.has(ended), longestWait);
        QVERIFY(!session.pop.statuses.isEmpty());
        QVERIFY(!session.pop.shown().contains(u"s3cret"));
    }
}

void TestPopMailbox::theStatusSaysWhatIsNotEncrypted()
{
    Session session(login() + message(1, mail("One")) + quit());
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"HasMail True"_qs), longestWait);
    QVERIFY(session.pop.statuses.last().contains(u"not encrypted"));
    session.pop.retrieve(1);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"MailDownloaded True"_qs), longestWait);
    QVERIFY(session.pop.statuses.last().contains(u"not encrypted"));
}

void TestPopMailbox::connectedAlready()
{
    Session session(login() + quit());
    session.logIn();
    session.logIn();
    QTRY_COMPARE_WITH_TIMEOUT(session.pop.errors.size(), 1, longestWait);
    QVERIFY(session.pop.errors.first().contains(u"already"));
    QVERIFY(!session.pop.has(ended));
    session.pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QVERIFY(session.isAsExpected());
}

// --- Encryption -------------------------------------------------------------------------------------------------

void TestPopMailbox::encryptionIsUsedWhenOffered()
{
    ScriptedServer server({say("+OK ready <1@2>\r\n"), hear("CAPA"), say("+OK\r\nSTLS\r\nUSER\r\n.\r\n"),
                           hear("STLS"), say("+OK begin\r\n"), encrypt(), hear("CAPA"),
                           say("+OK\r\nUSER\r\nSASL PLAIN\r\n.\r\n"), hear("AUTH PLAIN"), say("+ \r\n"),
                           hear("AHZhbmRyZWwAczNjcmV0"), say("+OK in\r\n"), hear("STAT"),
                           say("+OK 1 10\r\n")});
    server.setIdentity(m_certificates->good());
    PopRecorder pop;
    pop.logIn(u"localhost:%1"_qs.arg(server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(u"HasMail True"_qs), longestWait);
    QVERIFY2(server.mismatch().isEmpty(), server.mismatch().constData());
    QVERIFY(pop.hasStatus(u"Encrypted with TLS 1."_qs));
    QVERIFY(!pop.hasStatus(u"not encrypted"_qs));
}

void TestPopMailbox::encryptionIsNotGivenUp()
{
    Session session({say("+OK ready\r\n"), hear("CAPA"), say("+OK\r\nSTLS\r\nUSER\r\n.\r\n"), hear("STLS"),
                     say("-ERR no certificate\r\n"), hear("anything")});
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
    QVERIFY(session.pop.errors.first().contains(u"no certificate"));
    QCOMPARE(session.server.heard(), (QByteArrayList{"CAPA", "STLS"}));
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::textBehindTheAgreementEndsTheSession()
{
    ScriptedServer server({say("+OK ready\r\n"), hear("CAPA"), say("+OK\r\nSTLS\r\n.\r\n"), hear("STLS"),
                           say("+OK begin\r\n+OK injected\r\n"), encrypt()});
    server.setIdentity(m_certificates->good());
    PopRecorder pop;
    pop.logIn(u"localhost:%1"_qs.arg(server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QVERIFY(pop.errors.first().contains(u"interfere"));
    QCOMPARE(server.connections(), 1);
}

void TestPopMailbox::theWrongName()
{
    ScriptedServer server({encrypt(), say("+OK ready\r\n")});
    server.setIdentity(m_certificates->otherName());
    PopRecorder pop;
    pop.logIn(u"pop3s://localhost:%1"_qs.arg(server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QCOMPARE(pop.errors.size(), 1);
    QVERIFY2(pop.errors.first().contains(u"\"localhost\"")
                 && pop.errors.first().contains(u"another.example.org"),
             qPrintable(pop.errors.first()));
    QCOMPARE(server.connections(), 1);
    QVERIFY(server.heard().isEmpty());
}

// --- Messages ---------------------------------------------------------------------------------------------------

void TestPopMailbox::numbersOutsideAreRefusedHere()
{
    Session session(login() + Script{hear("DELE 2"), say("+OK\r\n")} + quit());
    PopRecorder &pop = session.pop;
    session.logIn();
    for (const int number : {0, -1, 4, 32767}) {
        pop.retrieve(number);
        pop.remove(number);
    }
    pop.remove(2);
    pop.remove(2);
    pop.retrieve(2);
    QTRY_COMPARE_WITH_TIMEOUT(pop.errors.size(), 10, longestWait);
    QCOMPARE(pop.count(u"Error True 0"_qs), 10);
    QVERIFY(pop.errors.at(0).contains(u"1 to 3"));
    QVERIFY(pop.errors.at(9).contains(u"marked as deleted"));
    // One for the login, one for the deletion that was carried out.
    QCOMPARE(pop.count(u"Busy True"_qs), 2);
    pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::withoutAConnection()
{
    PopRecorder pop;
    pop.retrieve(1);
    pop.remove(1);
    pop.mailbox->setListNow(true);
    QVERIFY(pop.events.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(pop.errors.size(), 3, longestWait);
    QCOMPARE(pop.events, (QStringList{u"Error True 0"_qs, u"Error True 0"_qs, u"Error True 0"_qs}));
}

void TestPopMailbox::aRefusedRetrieval()
{
    Session session(login() + Script{hear("RETR 1"), say("-ERR gone\r\n")} + message(2, mail("Two"))
                    + quit());
    PopRecorder &pop = session.pop;
    session.logIn();
    pop.retrieve(1);
    pop.retrieve(2);
    QTRY_COMPARE_WITH_TIMEOUT(pop.mails.size(), 1, longestWait);
    QVERIFY(pop.has(u"Error True 1"_qs) && pop.has(u"MailDownloaded False"_qs));
    QVERIFY(pop.errors.first().contains(u"gone"));
    QVERIFY(!pop.has(ended));
}

void TestPopMailbox::aRefusedDeletionCommitsNothing()
{
    Session session(
        login()
        + Script{hear("DELE 1"), say("+OK\r\n"), hear("DELE 2"), say("-ERR no\r\n"), hear("NOTHING MORE")});
    PopRecorder &pop = session.pop;
    session.logIn();
    pop.remove(1);
    pop.remove(2);
    QTRY_COMPARE_WITH_TIMEOUT(pop.errors.size(), 1, longestWait);
    QTRY_COMPARE_WITH_TIMEOUT(pop.count(u"Busy False"_qs), 3, longestWait);
    QVERIFY(!pop.has(ended) && !pop.has(u"MailDeleted 2"_qs));
    pop.mailbox.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
    QVERIFY(!session.server.heard().contains("QUIT"));
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::mailInPieces()
{
    const QByteArray octets = mail("Pieces", "first\r\n..stuffed\r\nlast\r\n") + ".\r\n";
    Session session(login() + Script{hear("RETR 1"), sayInOctets("+OK\r\n" + octets)}
                    + message(2, mail("Two")));
    session.logIn();
    session.pop.retrieve(1);
    session.pop.retrieve(2);
    QTRY_COMPARE_WITH_TIMEOUT(session.pop.mails.size(), 2, longestWait);
    QVERIFY(session.pop.mails.first().contains(u"first\r\n.stuffed\r\nlast"));
    QVERIFY(session.pop.mails.last().contains(u"Two"));
}

void TestPopMailbox::mailWithLoneLineFeeds()
{
    Session session(login() + Script{hear("RETR 1"), say("+OK\nSubject: Bare\n\nbody\n..dot\n.\n")}
                    + message(2, mail("Two")));
    session.logIn();
    session.pop.retrieve(1);
    session.pop.retrieve(2);
    QTRY_COMPARE_WITH_TIMEOUT(session.pop.mails.size(), 2, longestWait);
    QVERIFY(session.pop.mails.first().contains(u"Bare") && session.pop.mails.first().contains(u"\r\n.dot"));
}

void TestPopMailbox::largeMailGoesThroughAFile()
{
    const QByteArray body = QByteArray("0123456789 and so on and so on and so on\r\n").repeated(100'000);
    Session session(login() + message(1, mail("Large", body + "The very end.\r\n"))
                    + message(2, mail("Two")));
    session.logIn();
    session.pop.retrieve(1);
    session.pop.retrieve(2);
    QTRY_COMPARE_WITH_TIMEOUT(session.pop.mails.size(), 2, longestWait);
    QVERIFY(session.pop.mails.first().contains(u"Large"));
    QVERIFY(session.pop.errors.isEmpty());
}

void TestPopMailbox::anEndlessMailEndsTheSession()
{
    PopLimits limits;
    limits.largestMail = 4'000'000;
    Session session(login()
                        + Script{hear("RETR 1"), say("+OK\r\n"),
                                 sayForEver(QByteArray("more and more\r\n").repeated(1000))},
                    limits);
    session.logIn();
    session.pop.retrieve(1);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QCOMPARE(session.pop.events.mid(5),
             (QStringList{u"Busy True"_qs, u"MailDownloaded False"_qs, u"Busy False"_qs, u"Error True 0"_qs,
                          ended}));
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
}

// --- Listing ----------------------------------------------------------------------------------------------------

namespace {

// A modern server that offers pipelining or not.
Script modernLogin(const QByteArray &capabilities, const QByteArray &stat = "3 600")
{
    return {say("+OK ready\r\n"), hear("CAPA"),   say("+OK\r\n" + capabilities + "\r\n.\r\n"),
            hear("USER"),         say("+OK\r\n"), hear("PASS"),
            say("+OK\r\n"),       hear("STAT"),   say("+OK " + stat + "\r\n")};
}

} // namespace

void TestPopMailbox::listingWithHeaders_data()
{
    QTest::addColumn<bool>("pipelining");
    QTest::newRow("one by one") << false;
    QTest::newRow("pipelined") << true;
}

void TestPopMailbox::listingWithHeaders()
{
    QFETCH(bool, pipelining);
    const Script answers{hear("TOP 1 0"), say("+OK\r\n" + mail("First", "..\r\n") + ".\r\n"), hear("TOP 3 0"),
                         say("+OK\r\nSubject: =?utf-8?Q?Gr=C3=BC=C3=9Fe?=\r\nfrom: \"Doe, Jane\" "
                             "<jane@example.org>\r\n.\r\n")};
    Session session(modernLogin(pipelining ? "USER\r\nTOP\r\nPIPELINING" : "USER\r\nTOP")
                    + Script{hear("LIST"), say("+OK\r\n1 100\r\n3 20000\r\n.\r\n")} + answers);
    session.logIn();
    session.pop.mailbox->setListNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"MailList"_qs), longestWait);
    const QStringList lines = session.pop.listing.split(u"\r\n"_qs);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.at(0).startsWith(u"1.  100 octets") && lines.at(0).contains(u"joe")
                 && lines.at(0).endsWith(u"First"),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith(u"3.  20000 octets") && lines.at(1).contains(u"Doe")
                 && lines.at(1).endsWith(u"Gr\u00fc\u00dfe"),
             qPrintable(lines.at(1)));
    QVERIFY(lines.at(2).isEmpty());
    QCOMPARE(session.pop.events.mid(5), (QStringList{u"Busy True"_qs, u"MailList"_qs, u"Busy False"_qs}));
    QVERIFY2(session.isAsExpected(), session.server.mismatch().constData());
}

void TestPopMailbox::listingWithoutHeaders_data()
{
    QTest::addColumn<Script>("script");
    QTest::newRow("not offered") << modernLogin("USER")
            + Script{hear("LIST"), say("+OK\r\n1 1\r\n2 2\r\n.\r\n")};
    QTest::newRow("not known") << login()
            + Script{hear("LIST"), say("+OK\r\n1 1\r\n2 2\r\n.\r\n"), hear("TOP 1 0"), say("-ERR what\r\n")};
}

void TestPopMailbox::listingWithoutHeaders()
{
    QFETCH(Script, script);
    Session session(script);
    session.logIn();
    session.pop.mailbox->setListNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"MailList"_qs), longestWait);
    QCOMPARE(session.pop.listing, u"1.  1 octets\r\n2.  2 octets\r\n"_qs);
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::fiveThousandMessages()
{
    constexpr int count = 5'000;
    QByteArray listing("+OK\r\n");
    Script tops;
    for (int i = 1; i <= count; ++i) {
        listing += QByteArray::number(i) + " 20480\r\n";
        tops.push_back(hear("TOP " + QByteArray::number(i) + " 0"));
        tops.push_back(say("+OK\r\n" + mail("Number " + QByteArray::number(i), "") + ".\r\n"));
    }
    PopLimits limits;
    limits.askingForHeaders = longestWait;
    Session session(modernLogin("USER\r\nTOP\r\nPIPELINING", "5000 102400000")
                        + Script{hear("LIST"), say(listing + ".\r\n")} + tops,
                    limits);
    session.logIn();
    session.pop.mailbox->setListNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"MailList"_qs), 2 * longestWait);
    QCOMPARE(session.pop.listing.count(u"\r\n"), count);
    QVERIFY(session.pop.listing.trimmed().endsWith(u"Number 5000"));
    QVERIFY(session.pop.hasStatus(u"2500 of 5000"_qs));
}

void TestPopMailbox::oddListings()
{
    Session session(modernLogin("USER")
                    + Script{hear("LIST"),
                             say("+OK\r\nnonsense\r\n-1 5\r\n2 99999999999999999999\r\n..\r\n\r\n.\r\n"),
                             hear("LIST"), say("-ERR no list\r\n")});
    session.logIn();
    session.pop.mailbox->setListNow(true);
    session.pop.mailbox->setListNow(true);
    QTRY_COMPARE_WITH_TIMEOUT(session.pop.errors.size(), 1, longestWait);
    QCOMPARE(session.pop.listing, u"2.  9223372036854775807 octets\r\n"_qs);
    QVERIFY(session.pop.errors.first().contains(u"no list"));
    QVERIFY(!session.pop.has(ended));
}

// --- What goes wrong --------------------------------------------------------------------------------------------

void TestPopMailbox::theEndOfTheConnection_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<bool>("loggedIn");
    const Script whole = login();
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const Script begun(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(i));
        QTest::addRow("after %zu steps of the login", i) << begun + Script{cutOff()} << false;
    }
    QTest::newRow("before RETR is answered") << whole + Script{hear("RETR"), cutOff()} << true;
    QTest::newRow("in the answer to RETR") << whole + Script{hear("RETR"), say("+O"), cutOff()} << true;
    QTest::newRow("in a message") << whole + Script{hear("RETR"), say("+OK\r\n" + mail("Cut")), cutOff()}
                                  << true;
    QTest::newRow("reset in the login")
        << Script(whole.begin(), whole.begin() + 2) + Script{resetConnection()} << false;
    QTest::newRow("reset before RETR is answered") << whole + Script{hear("RETR"), resetConnection()} << true;
    QTest::newRow("reset in a message")
        << whole + Script{hear("RETR"), say("+OK\r\n" + mail("Cut")), resetConnection()} << true;
    QTest::newRow("reset in a large message") << whole
            + Script{hear("RETR"), say("+OK\r\n" + mail("Cut", QByteArray("line\r\n").repeated(1'000'000))),
                     resetConnection()} << true;
    QTest::newRow("in the final dot") << whole + Script{hear("RETR"), say("+OK\r\nx\r\n."), cutOff()} << true;
    QTest::newRow("after the final dot's CR")
        << whole + Script{hear("RETR"), say("+OK\r\nx\r\n.\r"), cutOff()} << true;
}

void TestPopMailbox::theEndOfTheConnection()
{
    QFETCH(Script, script);
    QFETCH(bool, loggedIn);
    Session session(script);
    PopRecorder &pop = session.pop;
    session.logIn();
    pop.retrieve(1);
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QCOMPARE(pop.events.mid(pop.events.size() - 4),
             (QStringList{loggedIn ? u"MailDownloaded False"_qs : u"LoggedIn False"_qs, u"Busy False"_qs,
                          u"Error True 0"_qs, ended}));
    QVERIFY(pop.errors.first().contains(u"127.0.0.1"));
    QCOMPARE(pop.mailbox->MailCount(), std::int16_t(0));
    // Nothing is asked of a session that has ended, and none is made anew.
    pop.retrieve(1);
    QTRY_COMPARE_WITH_TIMEOUT(pop.errors.size(), 2, longestWait);
    QVERIFY(pop.errors.last().contains(u"connect first"));
    QVERIFY(pop.mails.isEmpty());
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::droppedWhileNothingIsAsked()
{
    for (const QByteArray &farewell : {QByteArray(), QByteArray("-ERR idle for too long\r\n")}) {
        Session session(login() + Script{hear("DELE 1"), say("+OK\r\n" + farewell), hangUp()});
        PopRecorder &pop = session.pop;
        session.logIn();
        pop.remove(1);
        QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
        QCOMPARE(pop.events.mid(pop.events.size() - 2).last(), ended);
        QCOMPARE(pop.errors.size(), 1);
        QCOMPARE(pop.errors.first().contains(u"idle for too long"), !farewell.isEmpty());
        QVERIFY(pop.errors.first().contains(u"No message was deleted"));
        QVERIFY(session.isAsExpected());
    }
}

void TestPopMailbox::oddAnswers_data()
{
    QTest::addColumn<Script>("script");
    QTest::newRow("a web server") << Script{say("HTTP/1.1 400 Bad Request\r\n\r\n")};
    QTest::newRow("a mail server") << Script{say("220 ready\r\n")};
    QTest::newRow("binary") << Script{say(QByteArray("\x16\x03\x01\x00\xff\n", 6))};
    QTest::newRow("an empty line") << Script{say("\r\n")};
    QTest::newRow("a line of 1 MB") << Script{say("+OK " + QByteArray(1024 * 1024, 'x') + "\r\n")};
    QTest::newRow("two greetings") << Script{say("+OK one\r\n+OK two\r\n+OK three\r\n"), hear("CAPA")};
    QTest::newRow("endless greetings") << Script{sayForEver(QByteArray("+OK hello\r\n").repeated(1000))};
    QTest::newRow("an unasked step") << Script{say("+ \r\n")};
    QTest::newRow("endless capabilities")
        << Script{say("+OK\r\n"), hear("CAPA"), say("+OK\r\n"),
                  sayForEver(QByteArray("X-CAPABILITY of no use to anybody\r\n").repeated(1000))};
    QTest::newRow("two answers at once")
        << login() + Script{hear("RETR"), say("+OK\r\nx\r\n.\r\n+OK\r\n+OK again\r\n")};
    QTest::newRow("a second end") << login() + Script{hear("RETR"), say("+OK\r\nx\r\n.\r\n.\r\n")};
}

void TestPopMailbox::oddAnswers()
{
    QFETCH(Script, script);
    Session session(script);
    session.logIn();
    session.pop.retrieve(1);
    session.pop.retrieve(2);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QCOMPARE(session.pop.errors.size(), 1);
    QVERIFY(session.pop.errors.first().contains(u"127.0.0.1"));
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
    QCOMPARE(session.server.connections(), 1);
}

void TestPopMailbox::silenceEndsTheSession_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("awaited");
    const Script whole = login();
    QTest::newRow("no greeting") << Script() << u"the greeting"_qs;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].kind == ServerStep::Kind::Hear)
            QTest::addRow("no answer to %s", whole[i].octets.constData())
                << Script(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(i) + 1)
                << u"waiting for"_qs;
    }
    QTest::newRow("no answer to LIST") << whole + Script{hear("LIST")} << u"the listing"_qs;
    QTest::newRow("in a listing") << whole + Script{hear("LIST"), say("+OK\r\n1 100\r\n")}
                                  << u"the listing"_qs;
    QTest::newRow("no answer to RETR")
        << whole + Script{hear("LIST"), say("-ERR\r\n"), hear("RETR 1")} << u"message 1"_qs;
    QTest::newRow("in a message") << whole
            + Script{hear("LIST"), say("-ERR\r\n"), hear("RETR 1"), say("+OK\r\n" + mail("Half"))}
                                  << u"message 1"_qs;
    QTest::newRow("in a large message") << whole
            + Script{hear("LIST"), say("-ERR\r\n"), hear("RETR 1"),
                     say("+OK\r\n" + mail("Half", QByteArray("line\r\n").repeated(500'000)))}
                                        << u"message 1"_qs;
    QTest::newRow("no answer to DELE")
        << whole + Script{hear("LIST"), say("-ERR\r\n"), hear("RETR 1"), say("-ERR\r\n"), hear("DELE 1")}
        << u"the answer to DELE"_qs;
}

// A server that has gone without a word, as one does whose network has gone: nothing comes, and no end of it either.
void TestPopMailbox::silenceEndsTheSession()
{
    QFETCH(Script, script);
    QFETCH(QString, awaited);
    PopLimits limits = shortLimits();
    limits.connection.idle = 1'500;
    Session session(script, limits);
    session.logIn();
    session.pop.mailbox->setListNow(true);
    session.pop.retrieve(1);
    session.pop.remove(1);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    const QStringList &errors = session.pop.errors;
    const auto timeOuts = std::count_if(errors.begin(), errors.end(), [&](const QString &text) {
        return text.contains(u"Nothing came from") && text.contains(awaited);
    });
    QVERIFY2(timeOuts == 1, qPrintable(errors.join(u'\n')));
    QVERIFY(!session.pop.has(u"MailText"_qs) && !session.pop.has(u"MailDeleted 1"_qs));

    // The control is ready for the next connection.
    const ScriptedServer another(login());
    const int logins = session.pop.count(u"HasMail True"_qs);
    session.pop.logIn(addressOf(another));
    QTRY_COMPARE_WITH_TIMEOUT(session.pop.count(u"HasMail True"_qs), logins + 1, longestWait);
}

void TestPopMailbox::noQuitWithoutDisconnect()
{
    Session session(login() + Script{hear("DELE 1"), say("+OK\r\n"), hear("NOTHING MORE")});
    session.logIn();
    session.pop.remove(1);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"MailDeleted 1"_qs), longestWait);
    session.pop.mailbox.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
    QCOMPARE(session.server.heard().last(), QByteArray("DELE 1"));
}

// --- Disconnecting ----------------------------------------------------------------------------------------------

void TestPopMailbox::disconnectWithoutAConnection()
{
    PopRecorder pop;
    pop.mailbox->setDisconnectNow(true);
    QVERIFY(pop.events.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(pop.events, QStringList{ended}, longestWait);
}

void TestPopMailbox::disconnectWhileConnecting()
{
    Session session({say("+OK ready\r\n"), hear("CAPA")});
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.server.isScriptDone(), longestWait);
    session.pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QCOMPARE(session.pop.events,
             (QStringList{u"Busy True"_qs, u"LoggedIn False"_qs, u"Busy False"_qs, ended}));
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
}

void TestPopMailbox::disconnectDuringATransfer()
{
    Session *running = nullptr;
    Session session(login()
                    + Script{hear("RETR 1"), say("+OK\r\n" + mail("Half")),
                             act([&running] { running->pop.mailbox->setDisconnectNow(true); }),
                             say("the rest\r\n.\r\n")}
                    + quit());
    running = &session;
    PopRecorder &pop = session.pop;
    session.logIn();
    pop.retrieve(1);
    pop.retrieve(2);
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QCOMPARE(pop.events.mid(5),
             (QStringList{u"Busy True"_qs, u"MailDownloaded False"_qs, u"Busy False"_qs, ended}));
    QVERIFY(pop.mails.isEmpty() && pop.errors.isEmpty());
    QCOMPARE(session.server.heard().last(), QByteArray("QUIT"));
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::disconnectDuringATransferKeepsDeletions()
{
    Session *running = nullptr;
    Session session(login()
                        + Script{hear("DELE 2"), say("+OK\r\n"), hear("RETR 1"),
                                 say("+OK\r\n" + mail("Half")),
                                 act([&running] { running->pop.mailbox->setDisconnectNow(true); }),
                                 sayInOctets(QByteArray(2000, 'x')), say("\r\n.\r\n")}
                        + quit(),
                    shortLimits());
    running = &session;
    session.logIn();
    session.pop.remove(2);
    session.pop.retrieve(1);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QVERIFY(session.pop.errors.isEmpty());
    QVERIFY(session.pop.hasStatus(u"deletions can become final"_qs));
    QVERIFY(session.pop.hasStatus(u"1 deleted message(s) are gone"_qs));
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::disconnectDuringAnEndlessTransfer()
{
    Session *running = nullptr;
    Session session(login()
                        + Script{hear("RETR 1"), say("+OK\r\n"),
                                 act([&running] { running->pop.mailbox->setDisconnectNow(true); }),
                                 sayForEver(QByteArray("more\r\n").repeated(1000))},
                    shortLimits());
    running = &session;
    session.logIn();
    session.pop.retrieve(1);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QVERIFY(session.pop.errors.isEmpty());
    QCOMPARE(session.pop.events.mid(5),
             (QStringList{u"Busy True"_qs, u"MailDownloaded False"_qs, u"Busy False"_qs, ended}));
}

void TestPopMailbox::disconnectDuringAListing()
{
    Session *running = nullptr;
    Session session(modernLogin("USER\r\nTOP")
                    + Script{hear("LIST"), say("+OK\r\n1 1\r\n2 2\r\n"),
                             act([&running] { running->pop.mailbox->setDisconnectNow(true); }), say(".\r\n")}
                    + quit());
    running = &session;
    session.logIn();
    session.pop.mailbox->setListNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QCOMPARE(session.pop.events.mid(5), (QStringList{u"Busy True"_qs, u"Busy False"_qs, ended}));
    QVERIFY2(session.isAsExpected(), session.server.mismatch().constData());
}

void TestPopMailbox::disconnectTwice()
{
    Session session(login() + quit());
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"HasMail True"_qs), longestWait);
    session.pop.mailbox->setDisconnectNow(true);
    session.pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QCoreApplication::processEvents();
    QCOMPARE(session.pop.count(ended), 1);
    QVERIFY(session.isAsExpected());
}

void TestPopMailbox::queuedDeletionsComeBeforeTheEnd()
{
    Session session(login() + message(1, mail("One"))
                    + Script{hear("DELE 1"), say("+OK\r\n"), hear("DELE 3"), say("+OK\r\n")} + quit());
    PopRecorder &pop = session.pop;
    session.logIn();
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(u"HasMail True"_qs), longestWait);
    pop.retrieve(1);
    pop.remove(1);
    pop.retrieve(2);
    pop.remove(3);
    pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(pop.has(ended), longestWait);
    QVERIFY(pop.has(u"MailDeleted 1"_qs) && pop.has(u"MailDeleted 3"_qs));
    QVERIFY(pop.mails.isEmpty());
    QVERIFY2(session.isAsExpected(), session.server.mismatch().constData());
}

void TestPopMailbox::unansweredQuit_data()
{
    QTest::addColumn<Script>("answer");
    QTest::addColumn<int>("code");
    QTest::newRow("no answer") << Script{hangUp()} << 0;
    QTest::newRow("silence") << Script{} << 0;
    QTest::newRow("refused") << Script{say("-ERR some messages not removed\r\n")} << 1;
    QTest::newRow("nonsense") << Script{say("bye\r\n")} << 0;
}

void TestPopMailbox::unansweredQuit()
{
    QFETCH(Script, answer);
    QFETCH(int, code);
    Session session(login() + Script{hear("DELE 1"), say("+OK\r\n"), hear("QUIT")} + answer, shortLimits());
    session.logIn();
    session.pop.remove(1);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"MailDeleted 1"_qs), longestWait);
    session.pop.mailbox->setDisconnectNow(true);
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(ended), longestWait);
    QCOMPARE(session.pop.events.mid(session.pop.events.size() - 2),
             (QStringList{u"Error True %1"_qs.arg(code), ended}));
    QVERIFY2(session.pop.errors.first().contains(u"is not known"), qPrintable(session.pop.errors.first()));
    QCOMPARE(session.server.connections(), 1);
}

void TestPopMailbox::connectAgainAfterDisconnect()
{
    ScriptedServer server(login() + message(1, mail("One")) + quit());
    PopRecorder pop;
    for (int i = 1; i <= 2; ++i) {
        pop.logIn(addressOf(server));
        QTRY_COMPARE_WITH_TIMEOUT(pop.count(u"HasMail True"_qs), i, longestWait);
        pop.retrieve(1);
        QTRY_COMPARE_WITH_TIMEOUT(pop.mails.size(), i, longestWait);
        // The next login is asked for before this session has ended.
        pop.mailbox->setDisconnectNow(true);
    }
    QTRY_COMPARE_WITH_TIMEOUT(pop.count(ended), 2, longestWait);
    QVERIFY(pop.errors.isEmpty());
    QCOMPARE(server.connections(), 2);
    QVERIFY(server.mismatch().isEmpty());
}

// --- Life and death ---------------------------------------------------------------------------------------------

void TestPopMailbox::eventsWaitForMessageBoxes()
{
    Session session(login() + message(1, mail("One")));
    session.logIn();
    session.pop.retrieve(1);
    {
        const EventGate::Hold box;
        QTRY_VERIFY_WITH_TIMEOUT(session.server.isScriptDone(), longestWait);
        QCoreApplication::processEvents();
        QVERIFY(session.pop.events.isEmpty());
        QCOMPARE(session.pop.mailbox->MailCount(), std::int16_t(0));
    }
    QTRY_VERIFY_WITH_TIMEOUT(session.pop.has(u"MailDownloaded True"_qs), longestWait);
    QCOMPARE(session.pop.events.first(), u"Busy True"_qs);
}

namespace {

/// Stands for a form that goes in the middle of an event.
class Destroyer : public QObject
{
    Q_OBJECT

public:
    explicit Destroyer(std::unique_ptr<PopMailbox> &mailbox) : m_mailbox(mailbox) { }

public Q_SLOTS:
    void destroy() { m_mailbox.reset(); }

private:
    std::unique_ptr<PopMailbox> &m_mailbox;
};

} // namespace

void TestPopMailbox::destroyedInEveryEvent_data()
{
    QTest::addColumn<QByteArray>("event");
    for (const char *event :
         {"HasMail", "NoMail", "MailDownloaded", "Disconnected", "LoggedIn", "MailboxStat", "MailText",
          "StatusText", "Error", "MailList", "MailDeleted", "Busy"})
        QTest::newRow(event) << QByteArray(event);
}

void TestPopMailbox::destroyedInEveryEvent()
{
    QFETCH(QByteArray, event);
    const bool empty = event == "NoMail";
    Session session(login(empty ? "0 0" : "3 600") + message(1, mail("One"))
                    + Script{hear("LIST"), say("+OK\r\n1 1\r\n.\r\n"), hear("TOP"), say("-ERR\r\n"),
                             hear("DELE 1"), say("+OK\r\n"), hear("RETR 2"), say("-ERR no\r\n"), hear("QUIT"),
                             say("+OK\r\n")});
    PopRecorder &pop = session.pop;
    const QMetaObject *meta = pop.mailbox->metaObject();
    QByteArray signature;
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == event)
            signature = meta->method(i).methodSignature();
    }
    QVERIFY(!signature.isEmpty());
    Destroyer destroyer(pop.mailbox);
    QVERIFY(connect(pop.mailbox.get(), QByteArray('2' + signature).constData(), &destroyer, SLOT(destroy())));
    session.logIn();
    if (!empty) {
        pop.retrieve(1);
        pop.mailbox->setListNow(true);
        pop.remove(1);
        pop.retrieve(2);
        QTRY_VERIFY_WITH_TIMEOUT(!pop.mailbox || pop.has(u"Error True 1"_qs), longestWait);
        if (pop.mailbox)
            pop.mailbox->setDisconnectNow(true);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!pop.mailbox, longestWait);
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
}

void TestPopMailbox::destroyedInAnyPhase_data()
{
    QTest::addColumn<int>("turns");
    for (const int turns : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89})
        QTest::addRow("%d turns", turns) << turns;
}

void TestPopMailbox::destroyedInAnyPhase()
{
    QFETCH(int, turns);
    Session session(login() + message(1, mail("One", QByteArray("text\r\n").repeated(500'000))) + quit());
    session.logIn();
    session.pop.retrieve(1);
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents();
    session.pop.mailbox.reset();
    const auto events = session.pop.events.size();
    QTRY_VERIFY_WITH_TIMEOUT(!session.server.hasClient(), longestWait);
    QCoreApplication::processEvents();
    QCOMPARE(session.pop.events.size(), events);
}

QTEST_GUILESS_MAIN(TestPopMailbox)
#include "TestPopMailbox.moc"

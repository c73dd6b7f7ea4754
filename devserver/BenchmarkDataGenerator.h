#pragma once

#include <QString>

namespace qtx {

class ServerDatabase;

// Fills the stand-in server's data with a large organisation, for
// benchmarks: thousands of visits with their audits, two templates of 2,000
// questions each, started audits with every question instantiated, and
// alert definitions, blackouts, and photo attachments until the built database reaches the asked size.
// On request the audits' facilities, clients, types, periods, rounds and
// statuses are spread as a search over many of them meets them.
class BenchmarkDataGenerator
{
public:
    struct Options {
        int visits = 5000;
        int sectionsPerTemplate = 40;
        int questionsPerSection = 50;
        // Audits whose every section and question is instantiated.
        int startedAudits = 60;
        qint64 targetBytes = 100LL * 1024 * 1024;
        int attachmentBytes = 96 * 1024;
        // Alert definitions over the visits and audits.
        int alerts = 10;
        // Blackout rows, the first ones generic.
        int blackouts = 300;
        int genericBlackouts = 30;
        // Audits of each visit; a visit's audits share its dates.
        int auditsPerVisit = 1;
        // Facilities of their own for the audits, spread over generated
        // countries and their states; none keeps the demo's three facilities.
        int facilityCustomers = 0;
        int countries = 20;
        int statesPerCountry = 20;
        // Clients the audits are for; none keeps the demo's one client.
        int clients = 0;
        // How many audit types, periods, rounds and statuses the audits are
        // spread over: the defaults keep two types, no periods or rounds and one status.
        int auditTypes = 2;
        int periods = 0;
        int rounds = 0;
        int statuses = 1;
    };

    // Adds to a database made by ServerDatabase::create.
    static bool generate(ServerDatabase &database, const Options &options, QString *error = nullptr);
};

} // namespace qtx

#pragma once
// Runs the body of a scope under a time zone (TZ), then puts the previous one back.

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace testdb {

class ZonaHoraria {
public:
    explicit ZonaHoraria(const char* zona) : tenia_(qEnvironmentVariableIsSet("TZ")), abans_(qgetenv("TZ")) {
        qputenv("TZ", zona);
        tzset();
    }
    ~ZonaHoraria() {
        if (tenia_) qputenv("TZ", abans_);
        else qunsetenv("TZ");
        tzset();
    }
    ZonaHoraria(const ZonaHoraria&) = delete;
    ZonaHoraria& operator=(const ZonaHoraria&) = delete;

private:
    bool tenia_;
    QByteArray abans_;
};

}  // namespace testdb

#pragma once
// The warning shown when other persons already carry the identity document
// number being typed: a header and one link per person ("surname, name",
// the person's id as the link's target). Continue goes on with the record;
// cancel gives it up. A click on a link hands the person's id to the opener.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

class TDialegDuplicats : public QDialog {
    Q_OBJECT
public:
    explicit TDialegDuplicats(QWidget* pare = nullptr);

    // The links of the persons (id, "surname, name"), names escaped, joined by ", ".
    static QString Enllacos(const QList<QPair<int, QString>>& persones);
    // Header (rich text of the program's own) and the persons.
    void Mostrar(const QString& capcalera, const QList<QPair<int, QString>>& persones);

    // Opens a person's record from a link; the id is above 0.
    std::function<void(int persona)> obrirPersona;

    QLabel* Text = nullptr;
    QPushButton* BotoContinuar = nullptr;
    QPushButton* BotoCancelar = nullptr;
};

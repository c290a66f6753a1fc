#pragma once
// The candidate agents of the assignment frame: a two-column model (code,
// name) with a check box per node and nodes that can be hidden, refilled in
// time linear in the agents (the checked ids are looked up by hash), and a
// header whose first section carries a check box that gives every node its
// state.

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QList>
#include <QSet>
#include <QString>
#include <vector>

class TModelAgentsAssig : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TNode {
        int id = 0;
        QString codi, nom;
        bool marcat = false;
        bool amagat = false;
    };

    explicit TModelAgentsAssig(QObject* pare = nullptr) : QAbstractTableModel(pare) {}

    // Refills with the nodes; the ids in marcats are checked, those in
    // amagats hidden.
    void Omplir(std::vector<TNode> nodes, const QSet<int>& marcats, const QSet<int>& amagats);
    void Buidar();
    int Fila(int id) const { return posicio_.value(id, -1); }
    const TNode* Node(int id) const;
    const std::vector<TNode>& Nodes() const { return nodes_; }
    void Marcar(int id, bool marcat);
    void MarcarTots(bool marcat);
    void Amagar(int id, bool amagat);
    QList<int> IdsMarcats() const;

    // Header texts; the first leaves room for the header's check box.
    std::vector<QString> capcaleres{QString(), QString()};

    int rowCount(const QModelIndex& pare = {}) const override { return pare.isValid() ? 0 : int(nodes_.size()); }
    int columnCount(const QModelIndex& pare = {}) const override { return pare.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int rol) const override;
    bool setData(const QModelIndex& index, const QVariant& valor, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int seccio, Qt::Orientation o, int rol) const override;

signals:
    // A node's hidden state changed (row), or, for -1, every node's may have.
    void amagatCanviat(int fila);

private:
    std::vector<TNode> nodes_;
    QHash<int, int> posicio_;
};

class TCapcaleraCheck : public QHeaderView {
    Q_OBJECT
public:
    explicit TCapcaleraCheck(QWidget* pare = nullptr);
    bool marcat() const { return marcat_; }
    void setMarcat(bool marcat);

signals:
    void checkClicat(bool marcat);

protected:
    void paintSection(QPainter* p, const QRect& rect, int seccio) const override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QRect rectCheck(const QRect& seccio) const;
    bool marcat_ = false;
};

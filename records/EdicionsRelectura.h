#pragma once
// The one rule by which every window that edits keeps the user's edits
// through the read-back of a change it wrote whose COMMIT got no reply (a
// card's save, the value-list window's order, default, deletion or import,
// the element editor's save). The user may go on editing while the change
// waits to be read back. Found stored, the window loads what is stored, as
// when it opens, and then holds again, whole, every item the user changed on
// it since the change was sent, for the next save; the verdict then says
// that those edits are still to be saved, never that what is shown is what
// is stored (TRelectura::AmbEdicionsPendents), and so it does when the
// window, loaded, holds other edits not yet due to be stored (a default
// stored when the window closes). Found not stored, the window keeps what
// it shows: the change and what the user did since.
//
// A window gives its edits as one value (TEditorEstat); the rule takes it
// once the user has been told that the change may have been stored, and
// compares it with what the window holds when the read-back finds the
// change stored.

#include "data/Transaccio.h"

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

// What a window tells of the user's edits.
struct TEditorEstat {
    using TEstat = QMap<QString, QString>;
    // Everything the window holds that the user can change, as named texts
    // (its own model included, whole); nothing while it is not editing.
    // Only items that changed or came anew are changes: what the user
    // removed from a model that grows or shrinks (rows, targets,
    // assignments) must change an item that stays (the model as one text,
    // whole, or an item that lists its rows).
    std::function<TEstat()> estat;
    // Puts the items given back (only those, never none) into the window
    // loaded as stored: it edits again and shows what depends on them.
    std::function<void(const TEstat& items)> posar;
    // Whether the window, loaded, holds edits that are not stored besides
    // those put back (unset: none).
    std::function<bool()> difereix;
};

// The user's edits of one window, from a change it wrote whose COMMIT got
// no reply until that change has been read back. The window and the
// change's read-back share it (the window may go first: its editor then
// gives nothing).
class TEdicionsRelectura {
public:
    explicit TEdicionsRelectura(TEditorEstat editor) : editor_(std::move(editor)) {}

    // Once the user has been told that the change may have been stored:
    // what the window holds is what the change asked for.
    void Prendre();
    // Found stored: carregar loads the window as stored, then the items the
    // user changed since Prendre are put back into it.
    void Rellegir(const std::function<void()>& carregar);
    // Before it is read back: the window holds edits made since Prendre.
    bool Canviades() const;
    // After Rellegir: the window shows edits still to be saved.
    bool Pendents() const { return pendents_; }

    // The verdict of the change's read-back follows the window's edits.
    static TRelectura& AmbEdicions(TRelectura& relectura, const std::shared_ptr<const TEdicionsRelectura>& edicions);

private:
    // The items of the window's state that changed since Prendre.
    TEditorEstat::TEstat canvis() const;

    TEditorEstat editor_;
    TEditorEstat::TEstat abans_;
    bool pendents_ = false;
};

#pragma once
// One action of the user that runs the event loop on its way (the shut-down
// closing one window after the other, each of which may ask or tell): while
// one of these lives on the main thread, all that is done counts as that one
// action. A lost connection that could not be opened again is not tried
// again before the outermost one ends, and a notice told during it is not
// told again for the rest of it.
#include <functional>

class TAccioSencera {
public:
    TAccioSencera();
    ~TAccioSencera();
    TAccioSencera(const TAccioSencera&) = delete;
    TAccioSencera& operator=(const TAccioSencera&) = delete;

    // Whether one is alive (on the main thread).
    static bool Activa();
    // Runs the routine when the outermost one ends; at once when none is
    // alive. Main thread only.
    static void AlFinal(std::function<void()> rutina);
};

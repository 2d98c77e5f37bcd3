// In-memory graphics screen for tests: keeps what was shown and kept.
#pragma once
#include <vector>

#include "platform/graphics.h"

namespace tvk {

class MemoryGraphics : public Graphics {
public:
    void Enter() override { active = true; ++enters; }
    void Show(const Picture& pic) override { shown = pic; ++shows; }
    void Keep(const Picture& pic) override { kept.push_back(pic); }
    void Leave() override { active = false; ++leaves; }

    bool active = false;
    int enters = 0, shows = 0, leaves = 0;
    Picture shown;
    std::vector<Picture> kept;
};

}  // namespace tvk

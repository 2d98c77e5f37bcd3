// The closed-box designer's working set, held for the whole run: what
// every designer holds, the project and its results, the graph and its
// store.
#pragma once
#include "domain/closed_box.h"
#include "plot/picture_store.h"
#include "plot/response_plot.h"
#include "programs/tvkclose/styles.h"
#include "screens/designer_working_set.h"

namespace tvk {

struct ClosedBoxDesign : DesignerWorkingSet {
    explicit ClosedBoxDesign(Platform& platform) : DesignerWorkingSet(platform, kCloseFrame), plot(platform, store) {}

    ClosedBox box;
    PictureStore store;
    ResponsePlot plot;
    bool graph_flag = false;  // set once option 2 has drawn a graph, cleared with option 6
};

}  // namespace tvk

// A document tells each of its views when it changed, and when it goes away.
#include "Document.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CountingView : IDocumentView {
    void OnUpdate() override { ++updates; }
    void OnDocumentGone() override { gone = true; }
    int updates = 0;
    bool gone = false;
};

TEST(DocumentViewsTest, EveryViewIsUpdatedUntilRemovedAndToldWhenTheDocumentGoes)
{
    // Declared before the document so that they outlive it: it is given their addresses and still
    // calls them while being destroyed.
    CountingView chart, deepChart;
    auto document = std::make_unique<CDocument>();
    document->AddView(&chart);
    document->AddView(&deepChart);
    document->UpdateAllViews();
    EXPECT_EQ(chart.updates, 1);
    EXPECT_EQ(deepChart.updates, 1);

    // From here chart goes on to 2 while deepChart must stay at 1.
    document->RemoveView(&deepChart);
    document->UpdateAllViews();
    EXPECT_EQ(chart.updates, 2);
    EXPECT_EQ(deepChart.updates, 1);

    // Destroyed by hand while both views still exist, so their flags can be read afterwards.
    document.reset();
    EXPECT_TRUE(chart.gone);
    EXPECT_FALSE(deepChart.gone);
}

}  // namespace

/*
 * Checks how the picture button saves and loads its properties through a PropertyBag, and which
 * picture its mouse routines put on a separate label. The routines are called directly, without
 * mouse events, and act on the label given to SetImageOutPut. Pictures are compared by cacheKey
 * where the same pixmap must be handed on.
 */
#include "ImageButton.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QPixmap Filled(const QColor& c) {
    QPixmap p(8, 8);
    p.fill(c);
    return p;
}
} // namespace

TEST(ImageButton, ANewInstanceSavesNothingAndReadsBackEmpty) {
    ImageButton button;
    button.InitProperties();
    ImageButton::PropertyBag bag;
    button.WriteProperties(bag);
    // Nothing differs from the initial values, so nothing is written, and loading the empty bag
    // must give those values again.
    EXPECT_TRUE(bag.isEmpty());
    ImageButton loaded;
    loaded.ReadProperties(bag);
    EXPECT_TRUE(loaded.ImageMouseOutPicture().isNull());
    EXPECT_TRUE(loaded.ImageMouseEnterPicture().isNull());
    EXPECT_TRUE(loaded.ImageMouseClickPicture().isNull());
    EXPECT_FALSE(loaded.AutoRedraw());
}

TEST(ImageButton, PicturesAreShownAtOnceMarkedChangedAndSaved) {
    ImageButton button;
    const QPixmap enter = Filled(Qt::green);
    button.SetImageMouseEnterPicture(enter);
    EXPECT_EQ(button.ImgMouseMove->pixmap().cacheKey(), enter.cacheKey());
    EXPECT_EQ(button.ChangedProperties(), QStringList({"ImageMouseEnterPicture"}));
    button.SetAutoRedraw(true);
    ImageButton::PropertyBag bag;
    button.WriteProperties(bag);
    // Only the two properties that were set are written; the pictures left null get no key.
    EXPECT_EQ(bag.keys(), QStringList({"AutoRedraw", "ImageMouseEnterPicture"}));
    ImageButton loaded;
    loaded.ReadProperties(bag);
    EXPECT_TRUE(loaded.AutoRedraw());
    // Compared by pixels, because a loaded pixmap need not share the cacheKey of the one saved.
    EXPECT_EQ(loaded.ImageMouseEnterPicture().toImage(), enter.toImage());
}

TEST(ImageButton, MouseRoutinesPutTheMatchingPictureOnTheTarget) {
    ImageButton button;
    QLabel target;
    const QPixmap out = Filled(Qt::gray), enter = Filled(Qt::green), click = Filled(Qt::red);
    button.SetImageMouseOutPicture(out);
    button.SetImageMouseEnterPicture(enter);
    button.SetImageMouseClickPicture(click);
    button.MouseMoving();  // no target yet: nothing to change, no failure
    button.MouseOutting();
    button.SetImageOutPut(&target);
    button.MouseMoving();
    EXPECT_EQ(target.pixmap().cacheKey(), enter.cacheKey());
    EXPECT_TRUE(button.PointerInside());
    // A second move inside sets nothing.
    target.setPixmap(out);
    // The picture put on the label by hand would be replaced if the routine wrote again while the
    // pointer counts as inside.
    button.MouseMoving();
    EXPECT_EQ(target.pixmap().cacheKey(), out.cacheKey());
    button.MouseDownning();
    EXPECT_EQ(target.pixmap().cacheKey(), click.cacheKey());
    button.MouseUpping();
    // Releasing goes back to the enter picture and not the out picture, as the pointer has not
    // left.
    EXPECT_EQ(target.pixmap().cacheKey(), enter.cacheKey());
    button.MouseOutting();
    EXPECT_EQ(target.pixmap().cacheKey(), out.cacheKey());
    EXPECT_FALSE(button.PointerInside());
    button.MouseMoving();  // after leaving, the next move sets the picture again
    EXPECT_EQ(target.pixmap().cacheKey(), enter.cacheKey());
}

TEST(ImageButton, PaintRaisesPaintAndDesativaTodosNamesTheFirstControl) {
    // Must exist before Desativa_todos runs, so that its message is recorded here.
    testsupport::ScriptedMsgBoxes boxes;
    ImageButton button;
    QSignalSpy paint(&button, &ImageButton::Paint);
    button.resize(40, 40);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // Painting arrives through the event loop, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paint.size() >= 1; }, 2000));
    button.Desativa_todos();
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, "ImgMouseDown");
}

// The image list's tray icon in a real notification area: trayer under Xvfb.
#include "host/objectfactory.h"
#include "objects/props/listprops.h"
#include "objects/widgets/imagelist.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace pw;

// The session bus client, which the tray icon asks for a notification
// service, keeps a buffer to the end.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace {

QByteArray bmpOf(QColor color)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST(TrayIcon, EmbedsAnimatesAndGoes)
{
    const QString trayer = QStandardPaths::findExecutable("trayer");
    if (trayer.isEmpty())
        GTEST_SKIP() << "trayer is the notification area of this test";
    QProcess host;
    host.start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                        "120", "--height", "24"});
    ASSERT_TRUE(host.waitForStarted());
    PW_WAIT_UNTIL(QSystemTrayIcon::isSystemTrayAvailable());

    QWidget panel;
    ObjectFactory factory;
    TAuObject object;
    object.ObjectType = otImageList;
    object.ObjectName = "Images";
    object.Hint = "Tray hint";
    auto props = std::make_unique<TAuImageListProps>();
    TAuImageListProps &p = *props;
    p.Images = {bmpOf(Qt::red), bmpOf(Qt::green), bmpOf(Qt::blue)};
    p.Tray_Visible = true;
    p.Tray_AnimateInterval = 20;
    object.Properties = std::move(props);
    ASSERT_TRUE(factory.createControl(object, &panel));
    auto *images = qobject_cast<TAuImageList *>(object.ObjectControl.data());
    ASSERT_TRUE(images);
    images->afterLoad();
    ASSERT_TRUE(images->trayIcon());
    // Embedded: the notification area gave the icon its place.
    PW_WAIT_UNTIL(!images->trayIcon()->geometry().isEmpty());
    EXPECT_EQ(images->trayIcon()->toolTip(), "Tray hint");
    // The animation walks through the images.
    const int first = images->shownIndex();
    PW_WAIT_UNTIL(images->shownIndex() != first);
    // An interval of 0 or less keeps the icon still; a real one walks again.
    images->TraySetAnimateInterval(0);
    EXPECT_FALSE(images->animating());
    images->TraySetAnimateInterval(20);
    EXPECT_TRUE(images->animating());
    images->TraySetAnimate(false);
    images->TraySetVisible(false);
    EXPECT_EQ(images->trayIcon(), nullptr);
    host.terminate();
    host.waitForFinished();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

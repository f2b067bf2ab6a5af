/*
 * Swaps the picture of an outside label as the container reports pointer events, and keeps its own
 * child labels showing the three stored pictures. The setters store a picture, note the property
 * as changed and refresh the matching child; the mouse routines copy a stored picture to the
 * target. One flag remembers whether the pointer is inside, so repeated moves do no work. Loading
 * from a bag replaces the stored values, and the next paint brings the children in line.
 */
#include "ImageButton.h"

#include "MsgBox.h"

namespace {
const char* const kOut = "ImageMouseOutPicture";
const char* const kEnter = "ImageMouseEnterPicture";
const char* const kClick = "ImageMouseClickPicture";
const char* const kAutoRedraw = "AutoRedraw";
} // namespace

ImageButton::ImageButton(QWidget* parent) : QWidget(parent) {
    // The button is the parent of all four labels, so Qt deletes them with it.
    ImgMouseDown = new QLabel(this);
    ImgMouseMove = new QLabel(this);
    ImgMouseOut = new QLabel(this);
    ImgOutPut = new QLabel(this);
    ImgMouseDown->setObjectName("ImgMouseDown");
    ImgMouseMove->setObjectName("ImgMouseMove");
    ImgMouseOut->setObjectName("ImgMouseOut");
    ImgOutPut->setObjectName("ImgOutPut");
    // Stacked from the top: ImgMouseDown, ImgMouseMove, ImgMouseOut.
    ImgOutPut->lower();
    // ImgMouseDown goes to the top first, because the two calls after it place the other labels
    // relative to it and to each other.
    ImgMouseDown->raise();
    ImgMouseOut->stackUnder(ImgMouseMove);
    ImgMouseMove->stackUnder(ImgMouseDown);
    enter_ = false;
}

void ImageButton::Desativa_todos() {
    // The constituent controls in the order they were placed.
    platform::MsgBox(ImgMouseDown->objectName());
}

void ImageButton::SetTargetPicture(const QPixmap& picture) {
    if (target_) target_->setPixmap(picture);
}

void ImageButton::MouseOutting() {
    SetTargetPicture(outPicture_);
    // Clearing the flag lets the next move show the enter picture again.
    enter_ = false;
}

void ImageButton::MouseDownning() { SetTargetPicture(clickPicture_); }

void ImageButton::MouseUpping() { SetTargetPicture(enterPicture_); }

// Only the first move after the pointer left changes the picture. Later moves return early, so a
// click picture set while the pointer is inside stays up until MouseUpping or MouseOutting.
void ImageButton::MouseMoving() {
    if (enter_) return;
    SetTargetPicture(enterPicture_);
    enter_ = true;
}

void ImageButton::Init(QObject*) {}

void ImageButton::Show(QLabel* image, const QPixmap& picture) {
    // Copies of one pixmap share a cache key. The test matters because paintEvent calls this:
    // setting a pixmap asks for a repaint, and doing so on every paint would keep the button
    // repainting.
    if (image->pixmap().cacheKey() != picture.cacheKey()) image->setPixmap(picture);
}

void ImageButton::PropertyChanged(const QString& name) {
    // A name is listed once, in the order of first change, however often its setter runs.
    if (!changed_.contains(name)) changed_ << name;
}

void ImageButton::SetImageMouseOutPicture(const QPixmap& picture) {
    outPicture_ = picture;
    PropertyChanged(kOut);
    // The target is not touched here; it keeps its picture until a mouse routine runs.
    Show(ImgMouseOut, picture);
}

void ImageButton::SetImageMouseEnterPicture(const QPixmap& picture) {
    enterPicture_ = picture;
    PropertyChanged(kEnter);
    Show(ImgMouseMove, picture);
}

void ImageButton::SetImageMouseClickPicture(const QPixmap& picture) {
    clickPicture_ = picture;
    PropertyChanged(kClick);
    Show(ImgMouseDown, picture);
}

void ImageButton::SetAutoRedraw(bool on) {
    autoRedraw_ = on;
    PropertyChanged(kAutoRedraw);
}

void ImageButton::InitProperties() {
    outPicture_ = enterPicture_ = clickPicture_ = QPixmap();
    // A new instance holds the properties' defaults, so saving it writes nothing.
    autoRedraw_ = false;
}

void ImageButton::ReadProperties(const PropertyBag& bag) {
    // A missing key gives a null pixmap, so reading an empty bag clears all three pictures.
    outPicture_ = bag.value(kOut).value<QPixmap>();
    enterPicture_ = bag.value(kEnter).value<QPixmap>();
    clickPicture_ = bag.value(kClick).value<QPixmap>();
    autoRedraw_ = bag.value(kAutoRedraw, false).toBool();
}

void ImageButton::WriteProperties(PropertyBag& bag) const {
    const std::pair<const char*, const QPixmap*> pictures[] = {
        {kOut, &outPicture_}, {kEnter, &enterPicture_}, {kClick, &clickPicture_}};
    for (const auto& [key, picture] : pictures) {
        // The bag may hold values from an earlier save; removing the key keeps a cleared picture
        // from coming back at the next read.
        if (picture->isNull()) bag.remove(key);
        else bag.insert(key, *picture);
    }
    if (autoRedraw_) bag.insert(kAutoRedraw, true);
    else bag.remove(kAutoRedraw);
}

void ImageButton::paintEvent(QPaintEvent*) {
    // Listeners run first, so a picture they set directly in response is already used by the lines
    // below.
    emit Paint();
    Show(ImgMouseOut, outPicture_);
    Show(ImgMouseDown, clickPicture_);
    Show(ImgMouseMove, enterPicture_);
}

void ImageButton::resizeEvent(QResizeEvent*) {
    for (QLabel* image : {ImgMouseDown, ImgMouseMove, ImgMouseOut, ImgOutPut}) image->setGeometry(rect());
}

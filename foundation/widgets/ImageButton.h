#pragma once
// The picture button: keeps three pictures (pointer outside, pointer over, pressed) and
// puts the matching one on its target when the container reports that the pointer left,
// entered, pressed or released. The container's mouse handlers call the four routines; the
// target is the picture box the container names with SetImageOutPut (with no target the
// routines change no picture). The pictures and AutoRedraw are saved with the container
// through a property bag.

#include <QLabel>
#include <QPixmap>
#include <QVariantMap>
#include <QWidget>

class ImageButton : public QWidget {
    Q_OBJECT
public:
    using PropertyBag = QVariantMap;

    explicit ImageButton(QWidget* parent = nullptr);

    // Shows the name of the first control inside the button in a message box.
    void Desativa_todos();
    void MouseOutting();
    void MouseDownning();
    void MouseUpping();
    void MouseMoving();
    // Takes an object and stores nothing.
    void Init(QObject* ObjectPicture);

    QPixmap ImageMouseOutPicture() const { return outPicture_; }
    void SetImageMouseOutPicture(const QPixmap& picture);
    QPixmap ImageMouseEnterPicture() const { return enterPicture_; }
    void SetImageMouseEnterPicture(const QPixmap& picture);
    QPixmap ImageMouseClickPicture() const { return clickPicture_; }
    void SetImageMouseClickPicture(const QPixmap& picture);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool on);

    // The picture box whose picture the mouse routines replace.
    QLabel* ImageOutPut() const { return target_; }
    void SetImageOutPut(QLabel* target) { target_ = target; }
    bool PointerInside() const { return enter_; }

    // Design-time life cycle: a new instance, and reading and writing the property bag
    // (keys "ImageMouseOutPicture", "ImageMouseEnterPicture", "ImageMouseClickPicture",
    // "AutoRedraw"; a value equal to its default is not written).
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // The properties changed since the last write (the container saves them).
    QStringList ChangedProperties() const { return changed_; }

    QLabel* ImgMouseDown;
    QLabel* ImgMouseMove;
    QLabel* ImgMouseOut;
    QLabel* ImgOutPut;

signals:
    void Paint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PropertyChanged(const QString& name);
    void SetTargetPicture(const QPixmap& picture);
    static void Show(QLabel* image, const QPixmap& picture);

    QPixmap outPicture_, enterPicture_, clickPicture_;
    bool autoRedraw_ = true;  // the surface starts with it on
    bool enter_ = false;
    QLabel* target_ = nullptr;
    QStringList changed_;
};

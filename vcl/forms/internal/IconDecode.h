#pragma once
// The program's icon (resource MAINICON), decoded on a worker: decoding loads
// Qt's image plugins, which would hold up the building of the first window.

#include <QImage>

#include <future>

namespace vcl {

class IconDecode {
public:
    IconDecode();
    // Gives the windows the icon, once decoded; nothing when there is none.
    void Apply();

private:
    std::future<QImage> image_;
};

} // namespace vcl

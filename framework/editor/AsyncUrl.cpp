#include "framework/editor/AsyncUrl.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include <jpeglib.h>

namespace
{
// A reply is a version text or a small picture; anything past this is not worth holding.
constexpr size_t maxBodyBytes = 16u * 1024u * 1024u;
// The largest picture decoded, in pixels: a tiny file may announce a huge one.
constexpr size_t maxPixels = 16u * 1024u * 1024u;

// JUCE's PNG reader returns from libpng's error handler, which libpng does not survive: a
// broken file would take the process down. libpng's simplified reader handles its own errors.
juce::Image decodePng (const juce::MemoryBlock& data)
{
    png_image png;
    std::memset (&png, 0, sizeof (png));
    png.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&png, data.getData(), data.getSize()) == 0)
        return {};

    if (png.width == 0 || png.height == 0 || (size_t) png.width * (size_t) png.height > maxPixels
        || png.width > (png_uint_32) std::numeric_limits<int>::max() / 4)
    {
        png_image_free (&png);
        return {};
    }

    png.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> pixels (PNG_IMAGE_SIZE (png));
    if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
    {
        png_image_free (&png);
        return {};
    }

    const int w = (int) png.width, h = (int) png.height;
    juce::Image image (juce::Image::ARGB, w, h, false);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        const auto* src = pixels.data() + (size_t) y * (size_t) w * 4u;
        for (int x = 0; x < w; ++x, src += 4)
        {
            juce::PixelARGB pixel;
            pixel.setARGB (src[3], src[2], src[1], src[0]);
            pixel.premultiply();
            *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y)) = pixel;
        }
    }
    return image;
}

// JUCE's JPEG reader also returns from libjpeg's fatal-error handler and then divides by zero on
// a broken header: this one jumps out of libjpeg instead.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegFail (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

void jpegQuiet (j_common_ptr) {}
void jpegQuietLevel (j_common_ptr, int) {}

// No object with a destructor may come into being between setjmp and the last libjpeg call.
juce::Image decodeJpeg (const juce::MemoryBlock& data)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.output_message = jpegQuiet;
    errors.manager.emit_message = jpegQuietLevel;
    jpeg_create_decompress (&info);
    std::vector<uint8_t> pixels;

    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    jpeg_mem_src (&info, static_cast<const unsigned char*> (data.getData()), (unsigned long) data.getSize());
    if (jpeg_read_header (&info, TRUE) != JPEG_HEADER_OK)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress (&info);

    const size_t w = info.output_width, h = info.output_height;
    if (w == 0 || h == 0 || w * h > maxPixels || info.output_components != 3)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    pixels.resize (w * h * 3u);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.data() + (size_t) info.output_scanline * w * 3u;
        if (jpeg_read_scanlines (&info, &row, 1) != 1)
            break;
    }
    jpeg_finish_decompress (&info);
    jpeg_destroy_decompress (&info);

    juce::Image image (juce::Image::RGB, (int) w, (int) h, false);
    const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < (int) h; ++y)
    {
        const auto* src = pixels.data() + (size_t) y * w * 3u;
        for (int x = 0; x < (int) w; ++x, src += 3)
            out.setPixelColour (x, y, juce::Colour (src[0], src[1], src[2]));
    }
    return image;
}
} // namespace

AsyncUrl::AsyncUrl() : juce::Thread ("url") {}

AsyncUrl::~AsyncUrl()
{
    // The thread reads the members below: it has to end before any of them goes.
    cancelAndStop (stopTimeoutMs);
}

void AsyncUrl::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void AsyncUrl::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

bool AsyncUrl::cancelAndStop (int timeoutMs)
{
    cancelled = true;
    signalThreadShouldExit();
    {
        // A curl read cannot be abandoned from its progress: cancel the stream itself.
        const juce::ScopedLock sl (streamLock);
        if (openStream != nullptr)
            openStream->cancel();
    }
    return stopThread (timeoutMs);
}

void AsyncUrl::run()
{
    fetch();
    if (runEnded)
        runEnded();
}

void AsyncUrl::reportProgress (int done, int total)
{
    const float fraction = total > 0 ? (float) done / (float) total : 0.0f;
    const juce::ScopedLock sl (listeners.getLock());
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->urlProgress (this, fraction);
}

juce::MemoryBlock AsyncUrl::readWhole (bool keepStatus)
{
    juce::MemoryBlock data;
    if (url.isEmpty())
        return data;

    std::unique_ptr<juce::InputStream> local;
    std::unique_ptr<juce::WebInputStream> web;
    juce::InputStream* in = nullptr;

    if (url.isLocalFile())
    {
        local = url.getLocalFile().createInputStream();
        in = local.get();
    }
    else
    {
        web = std::make_unique<juce::WebInputStream> (url, false);
        web->withConnectionTimeout (connectionTimeoutMs);
        {
            const juce::ScopedLock sl (streamLock);
            if (cancelled.load())
                return data;
            openStream = web.get();
        }
        if (web->connect (nullptr))
        {
            if (keepStatus)
                status = web->getStatusCode();
            in = web.get();
        }
    }

    if (in != nullptr)
    {
        const auto total = in->getTotalLength();
        char buffer[8192];
        while (! cancelled.load() && data.getSize() < maxBodyBytes)
        {
            const int n = in->read (buffer, (int) sizeof (buffer));
            if (n <= 0)
                break;
            data.append (buffer, (size_t) n);
            reportProgress ((int) juce::jmin<size_t> (data.getSize(), (size_t) std::numeric_limits<int>::max()),
                            (int) juce::jlimit<juce::int64> (-1, std::numeric_limits<int>::max(), total));
        }
    }

    if (web != nullptr)
    {
        const juce::ScopedLock sl (streamLock);
        openStream = nullptr;
    }
    return data;
}

juce::Image AsyncUrl::decodeImage (const juce::MemoryBlock& data) const
{
    if (data.getSize() <= 4)
        return {};

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    juce::GIFImageFormat gif;
    for (juce::ImageFileFormat* format : { (juce::ImageFileFormat*) &png, (juce::ImageFileFormat*) &jpeg,
                                           (juce::ImageFileFormat*) &gif })
    {
        juce::MemoryInputStream probe (data, false);
        if (format->canUnderstand (probe))
        {
            if (format == &png)
                return decodePng (data);
            if (format == &jpeg)
                return decodeJpeg (data);
            // JUCE's GIF reader writes past its image on malformed data: a GIF is recognised
            // but not decoded.
            return {};
        }
    }
    return {};
}

void AsyncUrl::fetch()
{
    status = 0;
    juce::Image image;

    if (mode == textMode)
    {
        receivedText = {};
        const auto data = readWhole (true);
        if (cancelled.load())
            return;
        receivedText = juce::String::createStringFromData (data.getData(), (int) data.getSize());
    }
    else
    {
        image = decodeImage (readWhole (false));
        if (cancelled.load())
            return;
    }

    // Gained only while the thread is not asked to stop; the listeners may touch components.
    const juce::MessageManagerLock mml (this);
    if (! mml.lockWasGained())
        return;

    const juce::ScopedLock sl (listeners.getLock());
    for (int i = listeners.size(); --i >= 0;)
    {
        auto* listener = listeners.getUnchecked (i);
        if (mode != textMode)
            listener->urlImageReceived (this, image);
        else if (receivedText.isNotEmpty() && status.load() <= 399)
            listener->urlTextReceived (this, receivedText);
        else
            listener->urlError (this, juce::String (status.load()));
    }
}

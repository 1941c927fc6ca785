/*
 * Makes JPEG data in memory with libjpeg. Jpeg and ProgressiveJpeg both go through compress and
 * differ only in the setup callback that adjusts the compressor before it starts. SolidJpeg fills
 * a pixel buffer and hands it to Jpeg, while WithJpegSize patches bytes that are already encoded.
 */
#include "writer/Jpeg.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace writer {

namespace {

// Compresses rows top-down; `setup` runs after the defaults are set.
template <class Setup>
std::vector<uint8_t> compress(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, int components,
                              int quality, Setup setup) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The standard error manager ends the process on a fatal libjpeg error, so callers get no
    // error result to check.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // A null buffer and size 0 make jpeg_mem_dest allocate the output itself; it belongs to this
    // function, hence the free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour, so solid and sharp test pictures decode exactly.
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    // Must stay between jpeg_set_defaults, which would reset the scan script and the coding
    // choice, and jpeg_start_compress, which acts on them.
    setup(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is not const, though the compressor only reads the row. pixels must
        // hold stride * height bytes.
        JSAMPROW row = const_cast<JSAMPROW>(&pixels[cinfo.next_scanline * stride]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the last data and sets the final buffer and size, so the copy below has to come
    // after it.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace

std::vector<uint8_t> Jpeg(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, int components,
                          int quality, bool progressive, bool arithmetic) {
    return compress(width, height, pixels, components, quality, [&](jpeg_compress_struct& cinfo) {
        if (progressive) jpeg_simple_progression(&cinfo);
        cinfo.arith_code = arithmetic ? TRUE : FALSE;
    });
}

std::vector<uint8_t> ProgressiveJpeg(int32_t width, int32_t height, const std::vector<uint8_t>& grey, int scans) {
    std::vector<jpeg_scan_info> script(static_cast<size_t>(scans));
    const int bands = scans - 1;
    for (int i = 0; i < scans; ++i) {
        jpeg_scan_info& scan = script[static_cast<size_t>(i)];
        scan.comps_in_scan = 1;
        scan.component_index[0] = 0;
        // No successive approximation: each coefficient is sent at full precision in a single
        // scan.
        scan.Ah = scan.Al = 0;
        // Scan 0 is DC; band b of the AC coefficients 1 to 63 is scan b + 1.
        scan.Ss = i == 0 ? 0 : 1 + (i - 1) * 63 / bands;
        // Integer division makes each band start one past the end of the previous one. With 5
        // scans there are 4 bands: 1-15, 16-31, 32-47 and 48-63. With 64 scans each band holds one
        // coefficient.
        scan.Se = i == 0 ? 0 : i * 63 / bands;
    }
    return compress(width, height, grey, 1, 100, [&](jpeg_compress_struct& cinfo) {
        // libjpeg keeps only this pointer, so script has to live until compress returns.
        cinfo.scan_info = script.data();
        cinfo.num_scans = scans;
    });
}

std::vector<uint8_t> WithJpegSize(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
    // The first start-of-frame marker: FF C0 (baseline) to FF C2 (progressive),
    // then length, precision, height, width, all big-endian.
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        // jpeg is a by-value copy, so the caller's data stays as it was. A height of 300 (0x012C)
        // is stored as 01 2C at i + 5 and i + 6; without a matching marker the copy comes back
        // unchanged.
        if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

std::vector<uint8_t> SolidJpeg(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int32_t i = 0; i < width * height; ++i) {
        pixels.push_back(red);
        pixels.push_back(green);
        pixels.push_back(blue);
    }
    return Jpeg(width, height, pixels);
}

}  // namespace writer

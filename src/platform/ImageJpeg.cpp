// JPEG decoding for packed images and full-screen pictures. The library's
// errors come back here (setjmp/longjmp) and become the corrupt-file line,
// instead of the library ending the process itself.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "core/FileStream.h"
#include "platform/Image.h"

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void onError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    longjmp(manager->jump, 1);
}

// Warnings about damaged data stay quiet; what cannot be decoded is an error.
// So is data that ends inside a scan, or refinements of coefficients no scan
// began: the library would make up the rest of the picture, so a few bytes
// could decode the whole size their header claims.
void onMessage(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_HIT_MARKER || code == JWRN_BOGUS_PROGRESSION)) cinfo->err->error_exit(cinfo);
}

// Every scan of a progressive picture walks all of its blocks again.
void onProgress(j_common_ptr cinfo) {
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > Image::kMaxScans)
        cinfo->err->error_exit(cinfo);
}

constexpr int32_t kChunk = 4096;
// What the library may hold at once: a progressive JPEG within the size
// limits may still ask for its whole picture's coefficients.
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;

// Reads the JPEG from a file stream, never past byteLimit bytes. Running out
// of bytes is an error: a truncated picture is corrupt.
struct StreamSource {
    jpeg_source_mgr pub;
    FileStream* stream;
    int32_t left;
    JOCTET buffer[kChunk];
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<StreamSource*>(cinfo->src);
    int32_t n = kChunk;
    if (n > source->left) n = source->left;
    if (n > source->stream->Remaining()) n = source->stream->Remaining();
    if (n <= 0) ERREXIT(cinfo, JERR_INPUT_EOF);
    {
        std::vector<uint8_t> bytes = source->stream->ReadBytes(n);
        if (bytes.size() == static_cast<size_t>(n)) std::memcpy(source->buffer, bytes.data(), bytes.size());
        else n = 0;
    }
    if (n <= 0) ERREXIT(cinfo, JERR_INPUT_EOF);
    source->left -= n;
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = static_cast<size_t>(n);
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
    auto* source = reinterpret_cast<StreamSource*>(cinfo->src);
    while (count > 0) {
        if (source->pub.bytes_in_buffer == 0) fillInput(cinfo);
        size_t step = static_cast<size_t>(count) < source->pub.bytes_in_buffer ? static_cast<size_t>(count)
                                                                               : source->pub.bytes_in_buffer;
        source->pub.next_input_byte += step;
        source->pub.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

// No C++ object with a destructor lives in this frame: the library may jump
// back into it from anywhere inside its calls.
bool decodeJpeg(FileStream& stream, int32_t byteLimit, int32_t maxSide, bool crop, std::vector<uint8_t>* out,
                int32_t* outWidth, int32_t* outHeight) {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    StreamSource source;
    jpeg_progress_mgr progress;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onError;
    errors.pub.emit_message = onMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    source.stream = &stream;
    source.left = byteLimit;
    source.pub.next_input_byte = nullptr;
    source.pub.bytes_in_buffer = 0;
    source.pub.init_source = initSource;
    source.pub.fill_input_buffer = fillInput;
    source.pub.skip_input_data = skipInput;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = termSource;
    cinfo.src = &source.pub;
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;

    jpeg_read_header(&cinfo, TRUE);
    // The library allocates for the size the header claims (a progressive
    // file keeps every coefficient), so a few hundred bytes could ask for
    // gigabytes: refuse a size the loader would not keep before decoding.
    // Whatever the device could hold, decoding costs by the pixel: a cut
    // picture of one scan stops at the rows it keeps, one of several scans
    // is decoded whole first. Within that cost a picture of any size is cut.
    const int64_t rows = crop && !jpeg_has_multiple_scans(&cinfo)
                             ? std::min<int64_t>(cinfo.image_height, maxSide)
                             : static_cast<int64_t>(cinfo.image_height);
    // Arithmetic-coded data that ends early is made up without a warning;
    // content never uses that coding.
    if (cinfo.arith_code || static_cast<int64_t>(cinfo.image_width) * rows > Image::kMaxDecodedPixels ||
        (!crop && (cinfo.image_width > static_cast<JDIMENSION>(maxSide) ||
                   cinfo.image_height > static_cast<JDIMENSION>(maxSide)))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    // Grey pictures become RGB; what the library cannot turn into RGB fails.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int32_t width = static_cast<int32_t>(cinfo.output_width);
    const int32_t height = static_cast<int32_t>(cinfo.output_height);
    if (cinfo.output_components != 3 || width <= 0 || height <= 0 ||
        (!crop && (width > maxSide || height > maxSide))) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const int32_t keepWidth = width < maxSide ? width : maxSide;
    const int32_t keepHeight = height < maxSide ? height : maxSide;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width) * 3, 1);
    // Rows are appended as they decode, so a header that claims a huge
    // picture costs nothing until its data is really there.
    while (cinfo.output_scanline < cinfo.output_height &&
           static_cast<int32_t>(cinfo.output_scanline) < keepHeight) {
        jpeg_read_scanlines(&cinfo, row, 1);
        out->insert(out->end(), row[0], row[0] + static_cast<size_t>(keepWidth) * 3);
    }
    if (cinfo.output_scanline < cinfo.output_height)
        jpeg_abort_decompress(&cinfo);
    else
        jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    *outWidth = keepWidth;
    *outHeight = keepHeight;
    return true;
}

}  // namespace

std::vector<uint8_t> Image::ReadJpeg(FileStream& stream, int32_t byteLimit, int32_t maxSide, bool crop) {
    std::vector<uint8_t> rgb;
    int32_t width = 0, height = 0;
    if (!decodeJpeg(stream, byteLimit, maxSide, crop, &rgb, &width, &height)) stream.Corrupt();
    texWidth = width;
    texHeight = height;
    return rgb;
}

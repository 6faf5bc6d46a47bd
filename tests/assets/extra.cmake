# The committed images must be exactly what assets/makeImages.py draws (Debian's python3-pil).
add_test(NAME assets.committed_images_match_the_generator
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/assets/makeImages.py --check)

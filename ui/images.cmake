# Images: PNG decoding through libpng. The theme library and msimg32 are loaded at run time.
target_link_libraries(ui PUBLIC deps::png)

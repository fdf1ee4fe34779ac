<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="mb_ok" type="scene_resource">
		<clear_z name="clear" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="window_profile_small" model="box_panel" motion="fade" local="1 0 0 0 1 0 0 0 1 272 264 1">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="text_title" model="area_title" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 186 -1"/>
			<text name="text_window" model="area_text" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 80 -1"/>
			<button name="ok" model="box_button" local="1 0 0 0 1 0 0 0 1 180 24 -1"><text name="label" model="box_button" font_id="0" alignment="cc" text_id="mb_ok" local="1 0 0 0 1 0 0 0 1 0 0 -1"/></button>
		</geometry>
	</resource>
	<resource name="mb_yn" type="scene_resource">
		<clear_z name="clear" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="window_profile_small" model="box_panel" motion="fade" local="1 0 0 0 1 0 0 0 1 272 264 1">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="text_title" model="area_title" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 186 -1"/>
			<text name="text_window" model="area_text" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 80 -1"/>
			<button name="yes" model="box_button" local="1 0 0 0 1 0 0 0 1 100 24 -1"><text name="label" model="box_button" font_id="0" alignment="cc" text_id="mb_yes" local="1 0 0 0 1 0 0 0 1 0 0 -1"/></button>
			<button name="no" model="box_button" local="1 0 0 0 1 0 0 0 1 260 24 -1"><text name="label" model="box_button" font_id="0" alignment="cc" text_id="mb_no" local="1 0 0 0 1 0 0 0 1 0 0 -1"/></button>
		</geometry>
	</resource>
	<resource name="edit_box" type="scene_resource">
		<clear_z name="clear" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="window_profile_small_q" model="box_panel" motion="fade" local="1 0 0 0 1 0 0 0 1 272 264 1">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<text name="text_title" model="area_title" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 186 -1"/>
			<text name="text_window" model="area_prompt" font_id="0" alignment="cc" local="1 0 0 0 1 0 0 0 1 20 132 -1"/>
			<geometry name="field" model="box_field" local="1 0 0 0 1 0 0 0 1 90 84 -1"/>
			<editbox name="edit_box" model="box_field" font_id="0" alignment="cc" max_length="16" local="1 0 0 0 1 0 0 0 1 90 84 -2"/>
			<button name="ok" model="box_button" local="1 0 0 0 1 0 0 0 1 100 24 -1"><text name="label" model="box_button" font_id="0" alignment="cc" text_id="mb_ok" local="1 0 0 0 1 0 0 0 1 0 0 -1"/></button>
			<button name="cancel" model="box_button" local="1 0 0 0 1 0 0 0 1 260 24 -1"><text name="label" model="box_button" font_id="0" alignment="cc" text_id="mb_cancel" local="1 0 0 0 1 0 0 0 1 0 0 -1"/></button>
		</geometry>
	</resource>
</resources>

<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l05_mg_map" type="scene_resource">
		<geometry name="background" model="mg_map_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<object name="start" local="1 0 0 0 1 0 0 0 1 300 340 -6"/>
		<geometry name="finish" model="mg_map_target" local="1 0 0 0 1 0 0 0 1 730 380 10"/>
		<geometry name="mobile" model="mg_map_piece" local="1 0 0 0 1 0 0 0 1 300 340 -6">
			<object name="clip" local="1 0 0 0 1 0 0 0 1 0 20 -1">
				<geometry name="map" model="mg_map_sheet" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			</object>
			<button name="left" model="mg_arrow_left" local="1 0 0 0 1 0 0 0 1 -112 -134 -2"/>
			<button name="right" model="mg_arrow_right" local="1 0 0 0 1 0 0 0 1 56 -134 -2"/>
			<geometry name="finish" model="mg_map_point" local="1 0 0 0 1 0 0 0 1 0 -120 -2"/>
		</geometry>
		<geometry name="border" model="mg_frame" local="1 0 0 0 1 0 0 0 1 112 84 0">
			<button name="close" model="mg_close" local="1 0 0 0 1 0 0 0 1 752 556 -1"/>
			<button name="skip" model="mg_skip" local="1 0 0 0 1 0 0 0 1 640 -4 -1"/>
			<geometry name="skip_bar" model="mg_skip_bar" motion="grow" local="1 0 0 0 1 0 0 0 1 640 34 -1">
				<add_motion name="fill" first="0" last="1" length="20"/>
			</geometry>
			<text name="description" color="1 0.95 0.85 1" model="gp_tab" font_id="0" alignment="cc" text="" local="1 0 0 0 1 0 0 0 1 40 0 -1"/>
		</geometry>
	</resource>
</resources>

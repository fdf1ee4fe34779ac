<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l08_1_mg_lamps" type="scene_resource">
		<geometry name="background" model="mg_lamps_back" local="1 0 0 0 1 0 0 0 1 140 112 20"/>
		<geometry name="track_1" model="mg_lamps_track_h" local="1 0 0 0 1 0 0 0 1 480 410 16"/>
		<geometry name="track_2" model="mg_lamps_track_h" local="1 0 0 0 1 0 0 0 1 480 270 16"/>
		<geometry name="track_3" model="mg_lamps_track_v" local="1 0 0 0 1 0 0 0 1 480 375 15"/>
		<geometry name="lamp_red" model="mg_lamps_base_red" local="1 0 0 0 1 0 0 0 1 480 340 12"/>
		<geometry name="lamp_blue" model="mg_lamps_base_blue" local="1 0 0 0 1 0 0 0 1 620 410 12"/>
		<geometry name="lamp_green" model="mg_lamps_base_green" local="1 0 0 0 1 0 0 0 1 480 200 12"/>
		<geometry name="point1" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 410 410 10">
			<add_motion name="line1" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point2" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 270 410 10">
			<add_motion name="line1" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point3" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 270 270 10">
			<add_motion name="line2" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point4" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 550 410 10">
			<add_motion name="line1" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point5" model="mg_lamps_point" motion="mg_lamps_down" local="1 0 0 0 1 0 0 0 1 480 550 10">
			<add_motion name="line3" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point6" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 550 270 10">
			<add_motion name="line2" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point7" model="mg_lamps_point" motion="mg_lamps_down" local="1 0 0 0 1 0 0 0 1 480 340 10">
			<add_motion name="line3" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point8" model="mg_lamps_point" motion="mg_lamps_down" local="1 0 0 0 1 0 0 0 1 480 410 10">
			<add_motion name="line3" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point9" model="mg_lamps_point" motion="mg_lamps_down" local="1 0 0 0 1 0 0 0 1 480 620 10">
			<add_motion name="line3" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point10" model="mg_lamps_point" motion="mg_lamps_down" local="1 0 0 0 1 0 0 0 1 480 480 10">
			<add_motion name="line3" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point11" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 340 270 10">
			<add_motion name="line2" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point12" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 480 270 10">
			<add_motion name="line2" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point13" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 410 270 10">
			<add_motion name="line2" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point14" model="mg_lamps_point" motion="mg_lamps_down" local="1 0 0 0 1 0 0 0 1 480 270 10">
			<add_motion name="line3" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point15" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 340 410 10">
			<add_motion name="line1" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="point16" model="mg_lamps_point" motion="mg_lamps_right" local="1 0 0 0 1 0 0 0 1 480 410 10">
			<add_motion name="line1" first="0" last="2" length="1"/>
		</geometry>
		<geometry name="chip_simple1" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple2" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple3" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple4" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple5" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple6" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple7" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple8" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple9" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_simple10" model="mg_lamps_chip" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_red" model="mg_lamps_chip_red" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_blue" model="mg_lamps_chip_blue" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="chip_green" model="mg_lamps_chip_green" local="1 0 0 0 1 0 0 0 1 200 150 8"/>
		<geometry name="light_red" model="mg_lamps_light_red" visible="false" local="1 0 0 0 1 0 0 0 1 480 340 6"/>
		<geometry name="light_blue" model="mg_lamps_light_blue" visible="false" local="1 0 0 0 1 0 0 0 1 620 410 6"/>
		<geometry name="light_green" model="mg_lamps_light_green" visible="false" local="1 0 0 0 1 0 0 0 1 480 200 6"/>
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
